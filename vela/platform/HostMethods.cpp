/*
 * Keeps one table of callables, found by class name, method name and signature together. A lookup
 * copies the callable and its names into a MethodInfo, and the later call works from that copy
 * alone, so it still runs if the entry has since been removed. The call goes through only when the
 * argument count agrees with the signature.
 */
#include "vela/platform/HostMethods.h"

#include <map>
#include <tuple>

#include "vela/base/Log.h"

namespace vela {

namespace {

using Key = std::tuple<std::string, std::string, std::string>;

// Built on first use, so a registration made from another file's static initialiser finds a
// constructed table.
std::map<Key, HostMethods::Method>& methods() {
    static std::map<Key, HostMethods::Method> table;
    return table;
}

}  // namespace

void HostMethods::registerStaticMethod(const std::string& className, const std::string& methodName,
                                       const std::string& signature, Method method) {
    methods()[Key(className, methodName, signature)] = std::move(method);
}

void HostMethods::unregisterStaticMethod(const std::string& className, const std::string& methodName,
                                         const std::string& signature) {
    methods().erase(Key(className, methodName, signature));
}

void HostMethods::clear() {
    methods().clear();
}

bool HostMethods::getStaticMethodInfo(MethodInfo& info, const std::string& className,
                                      const std::string& methodName, const std::string& signature) {
    auto it = methods().find(Key(className, methodName, signature));
    // An entry registered with an empty function counts as missing. On failure `info` is left
    // untouched, so a reused one still holds the earlier method.
    if (it == methods().end() || !it->second) {
        log("HostMethods: no static method %s.%s %s\n", className.c_str(), methodName.c_str(),
            signature.c_str());
        return false;
    }
    // A copy, so that a method may register or remove methods while it runs.
    info.className = className;
    info.methodName = methodName;
    info.signature = signature;
    info.method = it->second;
    return true;
}

int HostMethods::countArguments(const std::string& signature) {
    if (signature.empty() || signature[0] != '(') return -1;
    int count = 0;
    size_t i = 1;
    while (i < signature.size() && signature[i] != ')') {
        while (i < signature.size() && signature[i] == '[') ++i;
        if (i >= signature.size()) return -1;
        if (signature[i] == 'L') {
            size_t end = signature.find(';', i);
            if (end == std::string::npos) return -1;
            i = end + 1;
        } else {
            ++i;
        }
        ++count;
    }
    return i < signature.size() ? count : -1;
}

void HostMethods::callStaticVoidMethod(const MethodInfo& info, const std::vector<std::string>& args) {
    if (countArguments(info.signature) != static_cast<int>(args.size())) {
        log("HostMethods: %s.%s %s called with %zu arguments\n", info.className.c_str(),
            info.methodName.c_str(), info.signature.c_str(), args.size());
        return;
    }
    if (info.method) info.method(args);
}

}  // namespace vela
