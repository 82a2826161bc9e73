#pragma once
// Base of every config record. A record answers its table key and may finish its own fields once
// the table has been read (fields that are derived from stored ones, never stored themselves).

#include <cstdint>

namespace Assets::Config {

class ConfigDataBase {
public:
    virtual ~ConfigDataBase() = default;
    virtual uint32_t Key() const { return 0; }
    virtual void DeserializeMember() {}
};

}  // namespace Assets::Config
