// Appends a parameter description whose type string comes from T, unless the name is already
// listed: the first registration wins, and a repeat is dropped without notice even if its type or
// default differs.
template <typename T>
void ksn::ParameterDescriptionList::add(const std::string& parameterName, const std::string& help,
                                        const std::string& defaultValue, bool isMandatory,
                                        ParameterDirection direction,
                                        const std::string& valuesDescription) {
  for (const ParameterDescription& existing : parameters) {
    if (existing.name == parameterName) return;
  }
  ParameterDescription newParameter;
  newParameter.name = parameterName;
  newParameter.type = typeid(T).name();
  // The help text embeds newParameter.type, so that field must be set first.
  newParameter.help = generateParameterHTMLDocumentation(
      parameterName, help, newParameter.type, defaultValue, valuesDescription, direction);
  newParameter.defaultValue = defaultValue;
  newParameter.mandatory = isMandatory;
  newParameter.direction = direction;
  parameters.push_back(newParameter);
}
