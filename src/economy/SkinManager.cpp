/*
 * Keeps the owned and equipped skins of each registered type in memory and mirrors every change to
 * the settings store. Initialize builds one SkinControl per type, which loads itself from the
 * store, so it has to run before the other calls that take a type. Those calls look the control up
 * through Control and do nothing useful when it is missing. Unlocking goes through the control
 * first and then tells the subscribers of OnSkinUnlock. Models and icons are found by putting a
 * source name into a path pattern.
 */
#include "economy/SkinManager.h"

#include <algorithm>
#include <charconv>

#include "Config/CommonFunction.h"
#include "engine/log/Log.h"
#include "engine/settings/SettingsStore.h"
#include "engine/templates/TemplateStore.h"
#include "engine/ui/UIResources.h"
#include "framework/formatter/StringFormatter.h"

namespace {

constexpr char kListSeparator = ',';
// {0} takes the type's name, so the gun uses "cur_skin_keyGun" and "got_skin_keyGun". Changing a
// pattern or an enum name would leave saved skins behind under the old key.
constexpr std::string_view kCurSkinKeyFormat = "cur_skin_key{0}";
constexpr std::string_view kGotSkinKeyFormat = "got_skin_key{0}";
constexpr std::string_view kGunObjPath = "Prefabs/Gun/{0}";
constexpr std::string_view kSkinIconPath = "Image/SkinIcon/{0}";

std::string KeyFor(std::string_view format, ESkinType type) {
    return StringFormatter::Format(format, ESkinTypeName(type));
}

}  // namespace

// ---- SkinControl ----------------------------------------------------------------------------

std::string SkinManager::SkinControl::_stringBuilder;

SkinManager::SkinControl::SkinControl(ESkinType skinType, uint32_t defaultSkinID)
    : CUR_SKIN_KEY(KeyFor(kCurSkinKeyFormat, skinType)),
      GOT_SKIN_KEY(KeyFor(kGotSkinKeyFormat, skinType)),
      SkinType(skinType) {
    // The loads read through the two key members, so they run in the body, after the keys have
    // been built.
    LoadCurSkin(defaultSkinID);
    LoadGotSkinList(defaultSkinID);
}

// Only a real change is logged, but the id is written either way, so equipping the default on a
// fresh install creates the key.
void SkinManager::SkinControl::SetCurSkin(uint32_t id) {
    if (id != _curSkinID) Engine::Log::Info("Skins: " + std::to_string(id) + " equipped");
    _curSkinID = id;
    SaveCurSkin();
}

bool SkinManager::SkinControl::IsSkinUnlock(uint32_t id) const {
    return std::find(HasGotSkins.begin(), HasGotSkins.end(), id) != HasGotSkins.end();
}

void SkinManager::SkinControl::UnlockSkin(uint32_t id) {
    if (IsSkinUnlock(id)) return;
    Engine::Log::Info("Skins: " + std::to_string(id) + " owned");
    // The whole list is rewritten, default included: owning 1001 and unlocking 1005 stores
    // "1001,1005,".
    HasGotSkins.push_back(id);
    SaveGotSkinList();
}

void SkinManager::SkinControl::LoadCurSkin(uint32_t defaultSkin) {
    // Ids are unsigned; the store keeps ints, so both directions go through a bit-preserving cast.
    _curSkinID = static_cast<uint32_t>(
        Engine::SettingsStore::Instance().GetInt(CUR_SKIN_KEY, static_cast<int32_t>(defaultSkin)));
}

void SkinManager::SkinControl::SaveCurSkin() const {
    // Ids above 2147483647 are stored as negative numbers: 4294967295 is kept as -1 and
    // LoadCurSkin turns it back.
    Engine::SettingsStore::Instance().SetInt(CUR_SKIN_KEY, static_cast<int32_t>(_curSkinID));
}

// The default applies only while the key is absent. It is not added to a stored list, so "1005,"
// loads as 1005 alone.
void SkinManager::SkinControl::LoadGotSkinList(uint32_t defaultSkin) {
    const std::string text =
        Engine::SettingsStore::Instance().GetString(GOT_SKIN_KEY, std::to_string(defaultSkin));
    // Empty pieces are skipped and a piece that is not a decimal id is logged and skipped; a
    // repeated id is kept once, so the list stays free of duplicates whatever the stored text.
    HasGotSkins.clear();
    // IsSkinUnlock searches the list being filled, which is why it is cleared first:
    // "1001,1005,1001," becomes 1001, 1005.
    for (uint32_t id : Assets::Config::CommonFunction::ToUintList(text, kListSeparator))
        if (!IsSkinUnlock(id)) HasGotSkins.push_back(id);
}

void SkinManager::SkinControl::SaveGotSkinList() const {
    // The buffer is shared by all controls, so it must be emptied before use and two saves must
    // not run at the same time.
    _stringBuilder.clear();
    // The largest 32-bit id has 10 digits, so the conversion always fits and ec needs no check.
    char digits[16];
    for (uint32_t id : HasGotSkins) {
        auto [end, ec] = std::to_chars(digits, digits + sizeof digits, id);
        _stringBuilder.append(digits, end);
        _stringBuilder.push_back(kListSeparator);
    }
    Engine::SettingsStore::Instance().SetString(GOT_SKIN_KEY, _stringBuilder);
}

// ---- SkinUnlockEvent ------------------------------------------------------------------------

void SkinManager::SkinUnlockEvent::Add(const Handler& handler) {
    // An empty callback is refused here because Raise calls its handlers without testing them.
    if (!handler) return;
    if (std::find(_handlers.begin(), _handlers.end(), handler) != _handlers.end()) return;
    _handlers.push_back(handler);
}

void SkinManager::SkinUnlockEvent::Remove(const Handler& handler) {
    auto it = std::find(_handlers.begin(), _handlers.end(), handler);
    // Erasing one entry is enough, as Add never stores equal handlers twice. An unknown handler is
    // ignored.
    if (it != _handlers.end()) _handlers.erase(it);
}

void SkinManager::SkinUnlockEvent::Raise(ESkinType type, uint32_t id) const {
    // Handlers may call Add or Remove while running, which would invalidate iteration over
    // _handlers itself. With the copy, a handler removed during the raise still gets this call,
    // and one added waits for the next.
    const std::vector<Handler> snapshot = _handlers;
    for (const Handler& handler : snapshot) handler(type, id);
}

// ---- SkinManager ----------------------------------------------------------------------------

void SkinManager::Initialize() {
    // emplace leaves an existing entry alone, so without clearing, a second call would keep the
    // old controls and not read the store again. Clearing destroys them, so a pointer from Control
    // must not be kept across this call.
    _skinControlDic.clear();
    _skinControlDic.emplace(ESkinType::Gun,
                            std::make_unique<SkinControl>(ESkinType::Gun, DefaultGunSkinID));
    _skinObjPath.clear();
    _skinObjPath.emplace(ESkinType::Gun, std::string(kGunObjPath));
}

// The map keeps ownership of the returned control. Callers must test for null, which is also how
// an unregistered type reaches them.
SkinManager::SkinControl* SkinManager::Control(ESkinType type) const {
    auto it = _skinControlDic.find(type);
    if (it != _skinControlDic.end()) return it->second.get();
    Engine::Log::Error("SkinManager: skin type " + std::to_string(static_cast<int32_t>(type)) +
                       " is not registered");
    return nullptr;
}

uint32_t SkinManager::GetCurSkin(ESkinType type) const {
    const SkinControl* control = Control(type);
    return control ? control->CurSkinID() : 0;
}

void SkinManager::SetCurSkin(ESkinType type, uint32_t id) {
    if (SkinControl* control = Control(type)) control->SetCurSkin(id);
}

bool SkinManager::IsSkinUnlock(ESkinType type, uint32_t id) const {
    const SkinControl* control = Control(type);
    return control && control->IsSkinUnlock(id);
}

void SkinManager::UnlockSkin(ESkinType type, uint32_t id) {
    SkinControl* control = Control(type);
    if (!control) return;
    control->UnlockSkin(id);
    // Raised after the list has been saved, so a subscriber asking IsSkinUnlock already gets true.
    if (OnSkinUnlock.HasSubscribers()) OnSkinUnlock.Raise(type, id);
}

void SkinManager::UnlockSkinAndSetCurrent(ESkinType type, uint32_t id) {
    // Owned and equipped reach the file together (and with whatever group the caller opened).
    Engine::SettingsStore::Transaction group;
    // Subscribers run inside this call, before the skin is equipped, so GetCurSkin still gives
    // them the previous id. Settings they write fall into the same group.
    UnlockSkin(type, id);
    SetCurSkin(type, id);
}

Engine::GameObject* SkinManager::GetSkinObj(ESkinType type, std::string_view sourceName,
                                            Engine::Transform* parent) {
    auto it = _skinObjPath.find(type);
    if (it == _skinObjPath.end()) {
        Control(type);  // logs the unregistered type
        return nullptr;
    }
    // The gun's pattern with a source name "X" gives "Prefabs/Gun/X".
    const std::string path = StringFormatter::Format(it->second, sourceName);
    return Engine::TemplateStore::Instance().Instantiate(path, parent);
}

Engine::UI::SpriteRef SkinManager::GetSkinIcon(std::string_view sourceName) {
    return Engine::UI::UIResources::Instance().LoadSprite(GetSkinIconPath(sourceName));
}

// GetSkinIcon loads from this same path, so the two cannot drift apart.
std::string SkinManager::GetSkinIconPath(std::string_view sourceName) {
    return StringFormatter::Format(kSkinIconPath, sourceName);
}
