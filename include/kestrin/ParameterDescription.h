#ifndef KESTRIN_PARAMETER_DESCRIPTION_H
#define KESTRIN_PARAMETER_DESCRIPTION_H

#include <string>

namespace ksn {

enum ParameterDirection { IN_PARAM = 0, OUT_PARAM = 1, INOUT_PARAM = 2 };

// The record of one declared parameter of a plugin.
struct ParameterDescription {
  std::string name;          // the key under which the host puts the value into the data set
  std::string type;          // the type-information name of the value's type
  std::string help;          // the help, as HTML
  std::string defaultValue;  // the default as text ("" for none)
  bool mandatory = true;
  ParameterDirection direction = IN_PARAM;
};

}  // namespace ksn

#endif
