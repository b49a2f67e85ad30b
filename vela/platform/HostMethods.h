// Static methods that the host application provides to the game, found by class name, method
// name and signature (a JNI-style descriptor such as "(Ljava/lang/String;)V"). A host registers
// its methods at start-up; the game looks them up when it needs one and calls them with string
// arguments. Main thread only, like everything the game calls.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vela {

class HostMethods {
  public:
    using Method = std::function<void(const std::vector<std::string>& args)>;

    struct MethodInfo {
        std::string className;
        std::string methodName;
        std::string signature;
        Method method;
    };

    // Replaces an earlier method under the same class, name and signature.
    static void registerStaticMethod(const std::string& className, const std::string& methodName,
                                     const std::string& signature, Method method);
    static void unregisterStaticMethod(const std::string& className, const std::string& methodName,
                                       const std::string& signature);
    // Forgets every method (a new host, tests).
    static void clear();

    // Fills `info` and returns true when the method exists; otherwise writes one log line naming
    // it and returns false.
    static bool getStaticMethodInfo(MethodInfo& info, const std::string& className,
                                    const std::string& methodName, const std::string& signature);

    // The number of arguments the signature takes: each object or primitive between the brackets.
    static int countArguments(const std::string& signature);

    // Calls the method with `args`. The count must match the signature; a mismatch is a caller's
    // fault and is logged instead of calling.
    static void callStaticVoidMethod(const MethodInfo& info, const std::vector<std::string>& args);
};

}  // namespace vela
