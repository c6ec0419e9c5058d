#ifndef KESTRIN_PLUGIN_H
#define KESTRIN_PLUGIN_H

#include <string>

#include <kestrin/Export.h>
#include <kestrin/WithDependency.h>
#include <kestrin/WithParameter.h>

namespace ksn {

// What every plugin says about itself. The identity operations answer constant texts; a host
// shows them and files the plugin under name() (unique in a registry) and category().
class KSN_API Plugin : public WithParameter, public WithDependency {
 public:
  ~Plugin() override;
  // A resource path of the plugin's icon.
  virtual std::string icon() const;
  virtual std::string category() const = 0;
  virtual std::string name() const = 0;
  virtual std::string group() const = 0;
  virtual std::string author() const = 0;
  virtual std::string date() const = 0;
  virtual std::string info() const = 0;
  // The plugin's own release, "major.minor".
  virtual std::string release() const = 0;
  // The host release the plugin was built for, "major.minor.patch".
  virtual std::string kestrinRelease() const = 0;
  // The parts of release() and kestrinRelease() before and after their first '.';
  // kestrinMinor() stops at the second '.', so the patch number is not part of it.
  virtual std::string major() const;
  virtual std::string minor() const;
  virtual std::string kestrinMajor() const;
  virtual std::string kestrinMinor() const;
  // 0: plugins here are told apart by name.
  virtual int id() const;
  // "C++".
  virtual std::string programmingLanguage() const;
};

}  // namespace ksn

#endif
