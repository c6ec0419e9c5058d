#include <kestrin/host/SelectionRun.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>

#include <kestrin/BooleanAlgorithm.h>
#include <kestrin/BooleanProperty.h>
#include <kestrin/DataSet.h>
#include <kestrin/DoubleProperty.h>
#include <kestrin/Graph.h>
#include <kestrin/MinimumCutCactus.h>
#include <kestrin/PluginContext.h>
#include <kestrin/PluginLister.h>
#include <kestrin/PluginProgress.h>

#include <kestrin/host/HostError.h>

namespace kestrin {
namespace {

std::string attributeList(const SelectionInput& input) {
  if (input.attributes.empty()) return "the input has no numeric edge attribute";
  std::string list = "the edge attributes are:";
  for (const EdgeAttributeView& attribute : input.attributes) list += " " + attribute.name;
  return list;
}

// The returned reference points into input.attributes, so input must outlive its use. The first
// attribute of that name wins.
const EdgeAttributeView& findAttribute(const SelectionInput& input, const std::string& parameter,
                                       const std::string& name) {
  for (const EdgeAttributeView& attribute : input.attributes) {
    if (attribute.name == name) return attribute;
  }
  throw HostError(HostError::Reason::BadParameter, "parameter '" + parameter +
                                                       "': no edge attribute named '" + name +
                                                       "' (" + attributeList(input) + ")");
}

// An attribute's values, one per edge: a caller that gives fewer is a caller's fault.
const std::vector<double>& valuesOf(const EdgeAttributeView& attribute, std::size_t edgeCount) {
  const std::vector<double>& values = attribute.values();
  if (values.size() != edgeCount)
    throw std::invalid_argument("edge attribute '" + attribute.name + "' has " +
                                std::to_string(values.size()) + " values for " +
                                std::to_string(edgeCount) + " edges");
  return values;
}

// The whole text must be the number: from_chars skips no leading space, and stop != end rejects
// leftovers. As int, "3.5" stops at the point and is refused; "-1" is refused as unsigned int, and
// a value out of range sets failure.
template <typename Number>
Number parseNumber(const std::string& parameter, const std::string& text) {
  Number value{};
  const char* end = text.data() + text.size();
  const auto [stop, failure] = std::from_chars(text.data(), end, value);
  if (failure != std::errc() || stop != end || text.empty())
    throw HostError(HostError::Reason::BadParameter,
                    "parameter '" + parameter + "': '" + text + "' is not a number");
  return value;
}

bool parseBool(const std::string& parameter, const std::string& text) {
  if (text == "true" || text == "1" || text == "yes") return true;
  if (text == "false" || text == "0" || text == "no") return false;
  throw HostError(HostError::Reason::BadParameter,
                  "parameter '" + parameter + "': '" + text + "' is not a boolean (true or false)");
}

// Puts one parameter's value into the data set, making the property it names if needed. The
// graph's edges are the input's, in input order, with the ids 0..m-1: values are stored in id
// order, which is the property's fast path.
void bindParameter(ksn::DataSet& dataSet, ksn::Graph* graph, const SelectionInput& input,
                   const std::string& name, const std::string& type, const std::string& value) {
  const auto edgeCount = static_cast<unsigned int>(input.edges->size());
  if (type == typeid(ksn::DoubleProperty).name()) {
    const EdgeAttributeView& attribute = findAttribute(input, name, value);
    const std::vector<double>& values = valuesOf(attribute, edgeCount);
    auto* property = new ksn::DoubleProperty(graph, attribute.name);  // owned by the graph
    for (unsigned int i = 0; i < edgeCount; ++i) property->setEdgeValue(ksn::edge(i), values[i]);
    dataSet.set(name, property);
  } else if (type == typeid(ksn::BooleanProperty).name()) {
    const EdgeAttributeView& attribute = findAttribute(input, name, value);
    const std::vector<double>& values = valuesOf(attribute, edgeCount);
    auto* property = new ksn::BooleanProperty(graph, attribute.name);  // owned by the graph
    for (unsigned int i = 0; i < edgeCount; ++i)
      property->setEdgeValue(ksn::edge(i), values[i] != 0);
    dataSet.set(name, property);
  } else if (type == typeid(double).name()) {
    dataSet.set(name, parseNumber<double>(name, value));
  } else if (type == typeid(float).name()) {
    dataSet.set(name, parseNumber<float>(name, value));
  } else if (type == typeid(int).name()) {
    dataSet.set(name, parseNumber<int>(name, value));
  } else if (type == typeid(unsigned int).name()) {
    dataSet.set(name, parseNumber<unsigned int>(name, value));
  } else if (type == typeid(bool).name()) {
    dataSet.set(name, parseBool(name, value));
  } else if (type == typeid(std::string).name()) {
    dataSet.set(name, value);
  } else {
    throw HostError(HostError::Reason::BadParameter,
                    "parameter '" + name + "' has the type " + ksn::readableTypeName(type) +
                        ", which this host cannot give",
                    HostError::Detail::UnsupportedParameter, name);
  }
}

// Calls into the plugin: whatever it throws, std::exception or not, becomes a HostError that
// names the plugin and the step, instead of ending the process in std::terminate.
template <typename Call>
auto intoPlugin(const std::string& pluginName, const char* step, Call&& call) -> decltype(call()) {
  const std::string who = "'" + pluginName + "' ";
  try {
    return call();
  } catch (const std::bad_alloc&) {
    // This handler must come before the one for std::exception, the base class, which would
    // otherwise take it.
    throw HostError(HostError::Reason::PluginFailed, who + "ran out of memory " + step);
  } catch (const std::exception& failure) {
    throw HostError(HostError::Reason::PluginFailed,
                    who + "failed " + step + ": " + failure.what());
  } catch (...) {
    throw HostError(HostError::Reason::PluginFailed,
                    who + "failed " + step + ": it threw something that is not an exception");
  }
}

// The plugin's sink: passes everything on to the caller's (when there is one) and keeps the last
// comment, so that a warning a plugin leaves there ("warning: ...") reaches the caller even when
// its own sink shows nothing.
class CommentKeeper : public ksn::PluginProgress {
 public:
  explicit CommentKeeper(ksn::PluginProgress* next) : next(next) {}
  bool progress(unsigned long step, unsigned long maxStep) override {
    return next == nullptr || next->progress(step, maxStep);
  }
  void setComment(const std::string& comment) override {
    last = comment;
    if (next != nullptr) next->setComment(comment);
  }
  std::string last;

 private:
  ksn::PluginProgress* next;
};

// For these types a value names an input attribute, so runSelectionPlugin does not fall back on
// the declared default.
bool isPropertyType(const std::string& type) {
  return type == typeid(ksn::DoubleProperty).name() || type == typeid(ksn::BooleanProperty).name();
}

}  // namespace

SelectionResult runSelectionPlugin(
    const std::string& pluginName, const SelectionInput& input,
    const std::vector<std::pair<std::string, std::string>>& params,
    const std::function<void(const std::function<void()>&)>& whileRunning,
    ksn::PluginProgress* progress, ksn::MinimumCutCactus* cactus) {
  const ksn::PluginInfo* info = ksn::PluginLister::pluginInformation(pluginName);
  if (info == nullptr) {
    std::string known;
    for (const std::string& name : ksn::PluginLister::availablePlugins())
      known += " '" + name + "'";
    throw HostError(HostError::Reason::Unavailable,
                    "no plugin named '" + pluginName + "' (" +
                        (known.empty() ? std::string("no plugin was found") : "found:" + known) +
                        ")");
  }
  if (info->category != "Selection")
    throw HostError(HostError::Reason::Unavailable, "'" + pluginName +
                                                        "' is a plugin of the category '" +
                                                        info->category + "', not a selection");

  for (const auto& [key, value] : params) {
    if (info->parameters.find(key) == nullptr) {
      std::string declared;
      for (const ksn::ParameterDescription& p : info->parameters.getParameters())
        declared += " " + p.name;
      throw HostError(
          HostError::Reason::BadParameter,
          "unknown parameter '" + key + "' for '" + pluginName + "' (" +
              (declared.empty() ? std::string("it takes none") : "it takes:" + declared) + ")");
    }
  }

  // A fresh graph hands out the ids 0, 1, ... in order: node i is input node i, edge i input
  // edge i, and the whole edge list goes in with one call.
  std::unique_ptr<ksn::Graph> graph(ksn::newGraph());
  graph->reserveNodes(input.nodeCount);
  for (std::uint32_t i = 0; i < input.nodeCount; ++i) graph->createNode();
  graph->createEdges(input.edges->data(), input.edges->size());

  SelectionResult outcome;
  ksn::DataSet dataSet;
  for (const ksn::ParameterDescription& parameter : info->parameters.getParameters()) {
    ParameterUse use{parameter.name, ksn::readableTypeName(parameter.type), "", false};
    for (const auto& [key, value] : params) {
      if (key == parameter.name) {
        use.value = value;
        use.given = true;
      }
    }
    if (!use.given && !isPropertyType(parameter.type)) use.value = parameter.defaultValue;
    if (use.given || !use.value.empty()) {
      bindParameter(dataSet, graph.get(), input, parameter.name, parameter.type, use.value);
    } else if (parameter.mandatory) {
      throw HostError(HostError::Reason::BadParameter,
                      "parameter '" + parameter.name + "' of '" + pluginName + "' is required",
                      HostError::Detail::MissingParameter, parameter.name);
    }
    outcome.parameters.push_back(use);
  }
  auto* result = new ksn::BooleanProperty(graph.get(), "result");  // owned by the graph
  dataSet.set("result", result);

  if (cactus != nullptr) dataSet.set(ksn::MinimumCutCactus::DATA_SET_NAME, cactus);
  CommentKeeper sink(progress);
  ksn::AlgorithmContext context(graph.get(), &dataSet, &sink);
  std::unique_ptr<ksn::Plugin> plugin(intoPlugin(pluginName, "when it was created", [&]() {
    return ksn::PluginLister::getPluginObject(pluginName, &context);
  }));
  auto* algorithm = dynamic_cast<ksn::BooleanAlgorithm*>(plugin.get());
  if (algorithm == nullptr)
    throw HostError(HostError::Reason::Unavailable,
                    "'" + pluginName + "' is not a selection algorithm");

  std::string message;
  if (!intoPlugin(pluginName, "while it checked the input",
                  [&]() { return algorithm->check(message); }))
    throw HostError(HostError::Reason::BadInput,
                    "'" + pluginName + "' cannot run on this input: " + message);

  bool succeeded = false;
  const auto start = std::chrono::steady_clock::now();
  whileRunning([&]() {
    succeeded = intoPlugin(pluginName, "while it ran", [&]() { return algorithm->run(); });
  });
  outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!succeeded)
    throw HostError(HostError::Reason::Unavailable, "'" + pluginName + "' failed to run");
  const std::string mark = "warning: ";
  if (sink.last.compare(0, mark.size(), mark) == 0) outcome.warning = sink.last.substr(mark.size());

  // Only the edges the plugin set are visited: a sparse answer is read without a lookup per edge.
  const auto edgeCount = static_cast<unsigned int>(input.edges->size());
  outcome.selected.assign(edgeCount, result->getEdgeDefaultValue());
  result->forEachNonDefaultEdge([&](ksn::edge e, bool value) {
    if (e.id < edgeCount) outcome.selected[e.id] = value;
  });
  return outcome;
}

}  // namespace kestrin
