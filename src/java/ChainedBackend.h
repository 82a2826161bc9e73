#pragma once
// A backend made of several: a class is looked up in each in turn and the first that has it
// answers. The desktop game runs the plugins on a real Java VM this way while the SDK stays a
// C++ stand-in ("--java-backend jni"): the VM has no class of the SDK's, so its lookups fall
// through to the stand-ins.

#include <memory>
#include <vector>

#include "java/Backend.h"

namespace Engine::Java {

class ChainedBackend : public Backend {
public:
    explicit ChainedBackend(std::vector<std::unique_ptr<Backend>> backends)
        : _backends(std::move(backends)) {}

    std::shared_ptr<ClassHandle> FindClass(std::string_view className) override {
        for (const auto& backend : _backends) {
            if (auto cls = backend->FindClass(className)) return cls;
        }
        return nullptr;
    }

private:
    std::vector<std::unique_ptr<Backend>> _backends;
};

}  // namespace Engine::Java
