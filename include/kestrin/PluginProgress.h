#ifndef KESTRIN_PLUGIN_PROGRESS_H
#define KESTRIN_PLUGIN_PROGRESS_H

#include <string>

#include <kestrin/Export.h>

namespace ksn {

// Where a running plugin may report how far it got; a host shows it or ignores it.
class KSN_API PluginProgress {
 public:
  virtual ~PluginProgress();
  // step of maxStep done; answers false when the user asked to stop.
  virtual bool progress(unsigned long step, unsigned long maxStep) = 0;
  virtual void setComment(const std::string& comment) = 0;
};

}  // namespace ksn

#endif
