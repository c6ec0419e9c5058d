#include <kestrin/Algorithm.h>
#include <kestrin/FactoryInterface.h>
#include <kestrin/Plugin.h>
#include <kestrin/PluginContext.h>
#include <kestrin/PluginProgress.h>

namespace ksn {
namespace {

std::string beforeFirstDot(const std::string& release) {
  return release.substr(0, release.find('.'));
}

std::string afterFirstDot(const std::string& release) {
  const auto dot = release.find('.');
  return dot == std::string::npos ? std::string() : release.substr(dot + 1);
}

}  // namespace

WithParameter::~WithParameter() = default;
Plugin::~Plugin() = default;
FactoryInterface::~FactoryInterface() = default;
PluginContext::~PluginContext() = default;
AlgorithmContext::~AlgorithmContext() = default;
PluginProgress::~PluginProgress() = default;

std::string Plugin::icon() const {
  return ":/kestrin/gui/icons/32/plugin.png";
}
std::string Plugin::major() const {
  return beforeFirstDot(release());
}
std::string Plugin::minor() const {
  return afterFirstDot(release());
}
std::string Plugin::kestrinMajor() const {
  return beforeFirstDot(kestrinRelease());
}
std::string Plugin::kestrinMinor() const {
  const std::string rest = afterFirstDot(kestrinRelease());
  return rest.substr(0, rest.find('.'));
}
int Plugin::id() const {
  return 0;
}
std::string Plugin::programmingLanguage() const {
  return "C++";
}

Algorithm::Algorithm(const PluginContext* context)
    : graph(nullptr), pluginProgress(nullptr), dataSet(nullptr) {
  if (const auto* algorithmContext = dynamic_cast<const AlgorithmContext*>(context)) {
    graph = algorithmContext->graph;
    pluginProgress = algorithmContext->pluginProgress;
    dataSet = algorithmContext->dataSet;
  }
}

std::string Algorithm::icon() const {
  return ":/kestrin/gui/icons/32/plugin_algorithm.png";
}

bool Algorithm::check(std::string&) {
  return true;
}

}  // namespace ksn
