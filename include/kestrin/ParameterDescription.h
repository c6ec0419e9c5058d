#ifndef KESTRIN_PARAMETER_DESCRIPTION_H
#define KESTRIN_PARAMETER_DESCRIPTION_H

#include <string>

#include <kestrin/Export.h>

namespace ksn {

enum ParameterDirection { IN_PARAM = 0, OUT_PARAM = 1, INOUT_PARAM = 2 };

// How a direction is written wherever a parameter is shown: "in", "out", "in/out".
KSN_API const char* directionName(ParameterDirection direction);

// A readable form of a type-information name, as parameters record their types:
// "N3ksn14DoublePropertyE" -> "DoubleProperty", "j" -> "unsigned int", the standard string ->
// "string". A name that does not decode is given back as it is.
KSN_API std::string readableTypeName(const std::string& typeInfoName);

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
