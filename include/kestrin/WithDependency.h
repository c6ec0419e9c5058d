#ifndef KESTRIN_WITH_DEPENDENCY_H
#define KESTRIN_WITH_DEPENDENCY_H

#include <list>
#include <string>

#include <kestrin/Export.h>

namespace ksn {

// Another plugin that a plugin calls.
struct Dependency {
  std::string factoryName;
  std::string pluginName;
  std::string pluginRelease;
};

// The plugins a plugin depends on.
class KSN_API WithDependency {
 public:
  const std::list<Dependency>& dependencies() const { return _dependencies; }

 protected:
  void addDependency(const std::string& name, const std::string& release) {
    _dependencies.push_back(Dependency{name, name, release});
  }

  std::list<Dependency> _dependencies;
};

}  // namespace ksn

#endif
