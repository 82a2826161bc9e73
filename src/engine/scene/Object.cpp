/*
 * Gives scene objects their identity, readable type name and the life token through which a Ref
 * notices destruction.
 */
#include "engine/scene/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace Engine {
namespace {
std::atomic<uint64_t> g_nextId{1};
}

Object::Object(std::string name)
    : _name(std::move(name)), _id(g_nextId.fetch_add(1)), _life(std::make_shared<LifeToken>()) {
    _life->object = this;
}

Object::Object(const Object& other) : Object(other._name) {}

Object::~Object() {
    // Refs share the token, so it can outlive the object and still be read.
    _life->object = nullptr;
}

std::string Object::ToString() const {
    return _name + " (" + TypeName() + ")";
}

std::string Object::TypeName() const {
    return DemangledTypeName(typeid(*this).name());
}

std::string DemangledTypeName(const char* mangled) {
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = (status == 0 && readable) ? readable : mangled;
    // __cxa_demangle allocates its result with malloc; free accepts the null left by a failure.
    std::free(readable);
    return out;
}

}  // namespace Engine
