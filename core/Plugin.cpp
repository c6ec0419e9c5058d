/*
 * Gives the fixed default answers of the Plugin class and derives major and minor numbers by
 * cutting the release strings at their dots.
 */
#include <kestrin/Plugin.h>

namespace ksn {
namespace {

std::string beforeFirstDot(const std::string& release) {
  // Without a dot, find returns npos and substr keeps the whole text: "5" stays "5".
  return release.substr(0, release.find('.'));
}

std::string afterFirstDot(const std::string& release) {
  const auto dot = release.find('.');
  return dot == std::string::npos ? std::string() : release.substr(dot + 1);
}

}  // namespace

Plugin::~Plugin() = default;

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
  // Cutting a second time drops the patch part: "5.7.2" becomes "7.2", then "7".
  const std::string rest = afterFirstDot(kestrinRelease());
  return rest.substr(0, rest.find('.'));
}
int Plugin::id() const {
  return 0;
}
std::string Plugin::programmingLanguage() const {
  return "C++";
}

}  // namespace ksn
