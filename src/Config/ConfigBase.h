#pragma once
// A config table: records of one type, keyed by their Key(), kept in the order they were stored.
//
// Records live behind unique_ptr so the pointers handed out by GetData and GetDataList stay valid
// for the table's whole life. Tables are filled once at load and read-only afterwards; the cached
// list is still kept right if a record is added after it was built.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Assets::Config {

template <typename T>
class ConfigBase {
public:
    ConfigBase() = default;
    virtual ~ConfigBase() = default;
    ConfigBase(ConfigBase&&) noexcept = default;
    ConfigBase& operator=(ConfigBase&&) noexcept = default;
    ConfigBase(const ConfigBase&) = delete;
    ConfigBase& operator=(const ConfigBase&) = delete;

    // Adds the record under Data->Key(). A null record or a key already present changes nothing:
    // the first record with a key wins. Returns whether the record was taken.
    bool AddData(std::unique_ptr<T> Data) {
        if (!Data) return false;
        const uint32_t key = Data->Key();
        if (_index.contains(key)) return false;
        _index.emplace(key, Data.get());
        m_Datas.push_back(std::move(Data));
        _listStale = true;
        return true;
    }

    // The record with that key, or null.
    const T* GetData(uint32_t key) const {
        auto it = _index.find(key);
        return it == _index.end() ? nullptr : it->second;
    }

    // All records in stored order. Always the same list object; filled on first request.
    const std::vector<const T*>& GetDataList() const {
        if (_listStale) {
            _list.clear();
            _list.reserve(m_Datas.size());
            for (const auto& data : m_Datas) _list.push_back(data.get());
            _listStale = false;
        }
        return _list;
    }

    size_t Count() const { return m_Datas.size(); }

    // Load-time completion: lets every record finish its derived fields, in stored order.
    virtual void DeserializeDataMember() {
        for (auto& data : m_Datas) data->DeserializeMember();
    }

protected:
    std::vector<std::unique_ptr<T>> m_Datas;  // stored order

private:
    std::unordered_map<uint32_t, T*> _index;
    // Never stored with the table; built on first request.
    mutable std::vector<const T*> _list;
    mutable bool _listStale = true;
};

}  // namespace Assets::Config
