/*
 * Gathers the parameters a derived class declares into one list, which outside callers can only
 * read. The three protected templates differ only in the direction they pass on to that list.
 */
#ifndef KESTRIN_WITH_PARAMETER_H
#define KESTRIN_WITH_PARAMETER_H

#include <string>

#include <kestrin/Export.h>
#include <kestrin/ParameterDescriptionList.h>

namespace ksn {

// The parameter declarations of a plugin.
class KSN_API WithParameter {
 public:
  virtual ~WithParameter();
  const ParameterDescriptionList& getParameters() const { return parameters; }

 protected:
  // T appears in no function argument, so each call must name it, as in
  // addInParameter<double>(...).
  template <typename T>
  void addInParameter(const std::string& name, const std::string& help,
                      const std::string& defaultValue, bool isMandatory = true,
                      const std::string& valuesDescription = "") {
    parameters.add<T>(name, help, defaultValue, isMandatory, IN_PARAM, valuesDescription);
  }
  template <typename T>
  void addOutParameter(const std::string& name, const std::string& help,
                       const std::string& defaultValue, bool isMandatory = true,
                       const std::string& valuesDescription = "") {
    parameters.add<T>(name, help, defaultValue, isMandatory, OUT_PARAM, valuesDescription);
  }
  // A value that goes both ways needs this one call: after addInParameter, a second declaration of
  // the same name is dropped and the record stays IN_PARAM.
  template <typename T>
  void addInOutParameter(const std::string& name, const std::string& help,
                         const std::string& defaultValue, bool isMandatory = true,
                         const std::string& valuesDescription = "") {
    parameters.add<T>(name, help, defaultValue, isMandatory, INOUT_PARAM, valuesDescription);
  }

  ParameterDescriptionList parameters;
};

}  // namespace ksn

#endif
