#ifndef KESTRIN_TESTS_SUPPORT_PLUGIN_RUN_H
#define KESTRIN_TESTS_SUPPORT_PLUGIN_RUN_H

// A plugin reached the way a host reaches it: its folder loaded into the process-wide registry,
// its object made by the registry for a context.

#include <memory>
#include <string>
#include <vector>

#include <kestrin/BooleanAlgorithm.h>
#include <kestrin/PluginContext.h>
#include <kestrin/PluginLister.h>

namespace kestrin::test {

// Loads folder into the registry on the first call, and on a later one only when a plugin named
// is missing (a test of the same program unloaded the libraries). Answers "" when every plugin
// named is then registered, otherwise which ones are missing and the problems the last load
// reported.
std::string loadPluginFolderOnce(const std::string& folder, const std::vector<std::string>& names);

// The plugin `name` as the registry makes it for context, owned by the caller; null when the
// registry has no such plugin or it is not a selection (a BooleanAlgorithm).
std::unique_ptr<ksn::BooleanAlgorithm> makeSelectionPlugin(const std::string& name,
                                                           ksn::PluginContext* context);

}  // namespace kestrin::test

#endif
