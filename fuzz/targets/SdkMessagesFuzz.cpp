// Messages from the SDK to the scene: any object and method names and any argument, queued as the
// Java side would and delivered at a frame start, with the SDK bridge as the receiver of
// "RozezaSdk" and the desktop SDK answering its calls, and one scheduler step after. Input: lines
// of "object<TAB>method<TAB>argument".
#include <memory>

#include "FuzzTarget.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "framework/scheduler/Scheduler.h"
#include "java/SceneMessages.h"
#include "java/desktop/DesktopPlatform.h"
#include "sdk/RozezaSdkTools.h"

WASH_FUZZ_TARGET(SdkMessages) {
    static Engine::Scene* scene = [] {
        SilenceLog();
        // The desktop SDK answers the bridge's calls, as in the game.
        Engine::Java::Desktop::InstallDesktopPlatform({});
        auto* s = new Engine::Scene("Fuzz");
        Engine::Scene::SetActive(s);
        Engine::GameObject::Create("Main");
        (void)RozezaSdkTools::instance();  // the receiver of "RozezaSdk", under "Main"
        return s;
    }();
    (void)scene;
    auto& messages = Engine::Java::SceneMessages::Instance();
    std::string_view text = AsText(data, size);
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        const size_t tab1 = line.find('\t');
        const size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        std::string object(line.substr(0, tab1));
        std::string method(tab1 == std::string_view::npos ? std::string_view{}
                                                          : line.substr(tab1 + 1, tab2 - tab1 - 1));
        std::string arg(tab2 == std::string_view::npos ? std::string_view{}
                                                       : line.substr(tab2 + 1));
        messages.Send(std::move(object), std::move(method), std::move(arg));
    }
    messages.DeliverPending();
    // A completed video pays its reward one frame later.
    Scheduler::Instance().Update();
    return 0;
}
