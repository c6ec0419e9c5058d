#ifndef KESTRIN_FACTORY_INTERFACE_H
#define KESTRIN_FACTORY_INTERFACE_H

#include <kestrin/Export.h>

namespace ksn {

class Plugin;
class PluginContext;

// Makes the objects of one plugin. A plugin library holds one static factory and hands its
// address to PluginLister::registerPlugin while the library loads.
class KSN_API FactoryInterface {
 public:
  virtual ~FactoryInterface();
  // A new plugin object for context (which may be null); the caller owns and deletes it.
  virtual Plugin* createPluginObject(PluginContext* context) = 0;
};

}  // namespace ksn

#endif
