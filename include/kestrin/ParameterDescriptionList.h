#ifndef KESTRIN_PARAMETER_DESCRIPTION_LIST_H
#define KESTRIN_PARAMETER_DESCRIPTION_LIST_H

#include <string>
#include <typeinfo>
#include <vector>

#include <kestrin/Export.h>
#include <kestrin/ParameterDescription.h>

namespace ksn {

// The parameters a plugin declares, in order of declaration.
class KSN_API ParameterDescriptionList {
 public:
  // Declares a parameter of type T (its type name is typeid(T).name()). A second declaration of a
  // name already in the list is dropped without a message; the first one stays.
  template <typename T>
  void add(const std::string& parameterName, const std::string& help,
           const std::string& defaultValue, bool isMandatory = true,
           ParameterDirection direction = IN_PARAM, const std::string& valuesDescription = "");

  // The record named name, or null.
  const ParameterDescription* find(const std::string& name) const;
  const std::vector<ParameterDescription>& getParameters() const { return parameters; }
  std::size_t size() const { return parameters.size(); }

  // The help page of one parameter, as HTML. A help text that already is a whole HTML document
  // (it starts with "<!DOCTYPE" or "<html") is taken as it is. Otherwise the page is built from
  // the arguments: a table of the type, the values, the default and the direction, then the help
  // text as a paragraph; every argument is escaped for HTML.
  static std::string generateParameterHTMLDocumentation(const std::string& name,
                                                        const std::string& help,
                                                        const std::string& type,
                                                        const std::string& defaultValue,
                                                        const std::string& valuesDescription,
                                                        const ParameterDirection& direction);

  std::vector<ParameterDescription> parameters;
};

}  // namespace ksn

#include <kestrin/cxx/ParameterDescriptionList.cxx>

#endif
