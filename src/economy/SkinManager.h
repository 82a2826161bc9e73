#pragma once
// Which skins the player owns and which one is equipped, per skin type (only the gun exists).
//
// Persistence: each type keeps two settings keys, "cur_skin_key<Type>" (int, the equipped id)
// and "got_skin_key<Type>" (string, the owned ids in the order obtained, each followed by ","
// as in "1001,1005,1003,"). They are read once when the type is registered and written through
// at every change; nothing is written at start, so on a fresh install both keys stay absent and
// the default skin is owned through the default text alone.
//
//     SkinManager& skins = SkinManager::Instance();
//     if (!skins.IsSkinUnlock(ESkinType::Gun, id)) skins.UnlockSkinAndSetCurrent(ESkinType::Gun,
//     id); Engine::GameObject* gun = skins.GetSkinObj(ESkinType::Gun, record.SourceName, gunRoot);
//
// A type that was never registered (any call before Initialize) is logged and answered with
// nothing: id 0, not owned, no object. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "economy/ESkinType.h"
#include "engine/ui/Sprite.h"
#include "framework/event/Callback.h"
#include "framework/singleton/Singleton.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

class SkinManager : public Singleton<SkinManager> {
public:
    static constexpr uint32_t DefaultGunSkinID = 1001;

    // One skin type's owned list and equipped skin, loaded from the settings store when made.
    class SkinControl {
    public:
        SkinControl(ESkinType skinType, uint32_t defaultSkinID);

        const std::string CUR_SKIN_KEY;
        const std::string GOT_SKIN_KEY;
        const ESkinType SkinType;
        // Owned ids in the order obtained, without duplicates.
        std::vector<uint32_t> HasGotSkins;

        uint32_t CurSkinID() const { return _curSkinID; }
        // Equips `id` and writes it at once; ownership is not checked.
        void SetCurSkin(uint32_t id);
        bool IsSkinUnlock(uint32_t id) const;
        // Appends `id` and writes the list, unless it is already owned (then nothing changes).
        void UnlockSkin(uint32_t id);

        void LoadCurSkin(uint32_t defaultSkin);
        void SaveCurSkin() const;
        // Reads the owned list; the default text (key absent) is `defaultSkin` alone.
        void LoadGotSkinList(uint32_t defaultSkin);
        void SaveGotSkinList() const;

    private:
        uint32_t _curSkinID = 0;
        // One text buffer reused by every save of every type's list.
        static std::string _stringBuilder;
    };

    // Raised by UnlockSkin with (type, id), whether or not the skin was new. Subscribers run in
    // the order they subscribed; adding an equal callback twice keeps one.
    class SkinUnlockEvent {
    public:
        using Handler = Extend::Event::Callback<ESkinType, uint32_t>;
        void Add(const Handler& handler);
        void Remove(const Handler& handler);
        bool HasSubscribers() const { return !_handlers.empty(); }
        // Runs the subscribers present when the raise began, so one may unsubscribe itself.
        void Raise(ESkinType type, uint32_t id) const;

    private:
        std::vector<Handler> _handlers;
    };

    SkinUnlockEvent OnSkinUnlock;

    // Registers the gun type: its control (loaded from the settings store, default skin 1001)
    // and its model path "Prefabs/Gun/{0}". Called once at start-up right after the coins;
    // calling it again re-reads the store.
    void Initialize() override;

    uint32_t GetCurSkin(ESkinType type) const;
    void SetCurSkin(ESkinType type, uint32_t id);
    bool IsSkinUnlock(ESkinType type, uint32_t id) const;
    void UnlockSkin(ESkinType type, uint32_t id);
    void UnlockSkinAndSetCurrent(ESkinType type, uint32_t id);

    // A clone of the skin's model template (for guns "Prefabs/Gun/" + sourceName) under `parent`
    // (null: a root of the active scene); null when the template is missing (logged by the
    // template store) or the type is not registered.
    Engine::GameObject* GetSkinObj(ESkinType type, std::string_view sourceName,
                                   Engine::Transform* parent);
    // The icon sprite "Image/SkinIcon/" + sourceName (callers pass the record's Icon); null
    // (logged) when the sprite is missing. Reads no state of the manager.
    static Engine::UI::SpriteRef GetSkinIcon(std::string_view sourceName);
    static std::string GetSkinIconPath(std::string_view sourceName);

private:
    friend class Singleton<SkinManager>;
    SkinManager() = default;

    SkinControl* Control(ESkinType type) const;

    std::map<ESkinType, std::unique_ptr<SkinControl>> _skinControlDic;
    std::map<ESkinType, std::string> _skinObjPath;
};
