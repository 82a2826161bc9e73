/*
 * Loads streamed clips through the manager's audio port, and passes effect names to the
 * AndroidSoundTool plugin. Names loaded through LoadTmpAudioClip are remembered in _tmpAudios, so
 * that CleanTmpAudioClip can unload that whole group later.
 */
#include <algorithm>

#include "audio/AndroidSoundTool.h"
#include "audio/SoundConst.h"
#include "audio/SoundManager.h"
#include "engine/log/Log.h"
#include "engine/scene/Object.h"

void SoundManager::SoundLoader::LoadBgm(const std::string& name, const std::string& fileType,
                                        Audio::AudioType type, OnClip callback) {
    if (!_soundMgr || !_soundMgr->Port()) return;
    std::string path = std::string(Const::RawSoundFolder) + "/" + name + "." + fileType;
    // The load finishes frames later: the manager may be gone by then.
    Engine::Ref<SoundManager> owner(_soundMgr);
    // The lambda captures no `this`, since the loader is owned by the manager and dies with it.
    _soundMgr->Port()->LoadClip(
        path, type,
        [owner, name, path, callback = std::move(callback)](const Audio::ClipRequest& request) {
            if (!request.clip) {
                Engine::Log::Error(request.error + " " + path);
                return;
            }
            // The manager's callbacks hold its raw pointer, so they must not run after it is gone.
            if (!owner) return;
            // Named before the callback, because the manager later recognises the clip on a
            // channel by this name.
            request.clip->SetName(name);
            if (callback) callback(request.clip);
        });
}

void SoundManager::SoundLoader::LoadSound(std::string_view name, std::string_view /*typeStr*/) {
    if (AndroidSoundTool* tool = AndroidSoundTool::Instance()) tool->LoadSound(name, "mp3");
}

void SoundManager::SoundLoader::LoadSound(const std::vector<std::string>& names,
                                          std::string_view typeStr) {
    for (const std::string& name : names) LoadSound(name, typeStr);
}

void SoundManager::SoundLoader::LoadTmpAudioClip(const std::string& name) {
    // A name already listed is not loaded again, so it is also unloaded once.
    if (std::find(_tmpAudios.begin(), _tmpAudios.end(), name) != _tmpAudios.end()) return;
    _tmpAudios.push_back(name);
    LoadSound(name, "mp3");
}

void SoundManager::SoundLoader::CleanTmpAudioClip() {
    if (_tmpAudios.empty()) return;
    if (AndroidSoundTool* tool = AndroidSoundTool::Instance()) {
        for (auto it = _tmpAudios.rbegin(); it != _tmpAudios.rend(); ++it) tool->UnloadSound(*it);
    }
    _tmpAudios.clear();
}
