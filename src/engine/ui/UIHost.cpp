/*
 * Connects the UI system to the window, the input and the renderer. At the start of each frame it
 * gathers pointer input and updates the UI; later a renderer hook prepares and draws it, either
 * with the chosen camera or as an overlay. Mouse events arrive separately through an SDL event
 * watch and wait in shared fields until the next frame reads them.
 */
#include "engine/ui/UIHost.h"

#include <mutex>

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/platform/AppHost.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIResources.h"
#include "engine/ui/UISystem.h"

namespace Engine::UI {

struct UIHost::Impl {
    AppHost* host = nullptr;
    UISystem* ui = nullptr;
    Ref<Camera> camera;
    CallbackList::Id frameHook = 0;
    Renderer::HookId cameraHook = 0;
    Renderer::HookId overlayHook = 0;
    UiDrawList list;

    // Filled by the platform's event watch, read once per frame.
    std::mutex mutex;
    // Sum of the wheel steps since the last FrameStart, which resets it to zero.
    Vec2 wheel;
    Vec2 mouse;
    bool mouseInside = false;

    // SDL may call an event watch from another thread, hence the lock. The watch only observes:
    // SDL ignores its return value and the event still reaches the queue.
    static int Watch(void* self, SDL_Event* e) {
        auto* impl = static_cast<Impl*>(self);
        std::lock_guard lock(impl->mutex);
        switch (e->type) {
            case SDL_MOUSEWHEEL:
                // SDL can also report touches as mouse events under this id; skipping them keeps
                // scrolling and hovering to a real mouse.
                if (e->wheel.which != SDL_TOUCH_MOUSEID)
                    impl->wheel +=
                        Vec2{static_cast<float>(e->wheel.x), static_cast<float>(e->wheel.y)};
                break;
            case SDL_MOUSEMOTION:
                if (e->motion.which != SDL_TOUCH_MOUSEID) {
                    impl->mouse = {static_cast<float>(e->motion.x),
                                   static_cast<float>(e->motion.y)};
                    impl->mouseInside = true;
                }
                break;
            case SDL_WINDOWEVENT:
                if (e->window.event == SDL_WINDOWEVENT_LEAVE) impl->mouseInside = false;
                break;
            default:
                break;
        }
        return 0;
    }

    void FrameStart() {
        Renderer& r = Renderer::Instance();
        Vec2 screen{static_cast<float>(r.WindowWidth()), static_cast<float>(r.WindowHeight())};
        ui->SetScreenSize(screen);
        const Input& in = Input::Instance();
        PointerInput p;
        {
            std::lock_guard lock(mutex);
            p.scroll = wheel;
            wheel = {};
            if (in.IsMove()) {
                p.position = in.Position();
            } else {
                // Window points to drawable pixels, bottom-left origin.
                int ww = 0, wh = 0;
                SDL_Window* w = SDL_GL_GetCurrentWindow();
                if (w) SDL_GetWindowSize(w, &ww, &wh);
                float sx = ww > 0 ? screen.x / static_cast<float>(ww) : 1;
                float sy = wh > 0 ? screen.y / static_cast<float>(wh) : 1;
                // With an 800x600 window and a 1600x1200 drawable, the mouse at (100, 50) becomes
                // (200, 1100).
                p.position = {mouse.x * sx, screen.y - mouse.y * sy};
                p.hovering = mouseInside;
            }
        }
        // The touch counts as down through the frame it ends in; the release is the next frame.
        p.touching = in.IsTouching();
        if (in.IsUp() && in.IsDown()) {
            // Began and ended within one frame: press now, release on the next frame.
            p.touching = true;
            pendingRelease = true;
        } else if (pendingRelease) {
            pendingRelease = false;
        }
        ui->Update(p);
    }
    bool pendingRelease = false;

    void Draw(const CameraFrame& frame) {
        // The frame's target can differ in size from the window used in FrameStart, so the size is
        // set again before layout.
        ui->SetScreenSize(
            {static_cast<float>(frame.targetWidth), static_cast<float>(frame.targetHeight)});
        ui->Prepare();
        // Comes after Prepare and before drawing, so that glyphs added while preparing are in the
        // font textures when the list is drawn.
        UIResources::Instance().UploadFonts();
        list.Clear();
        ui->BuildDrawList(list);
        if (!list.commands.empty()) Renderer::Instance().DrawUiList(list, frame);
    }
};

// The callbacks hold the plain Impl pointer, which stays valid because Impl lives on the heap
// until the destructor has detached them. The host and the UI system are not owned and must
// outlive this object.
UIHost::UIHost(AppHost& host, UISystem& ui) : _impl(std::make_unique<Impl>()) {
    Impl* impl = _impl.get();
    impl->host = &host;
    impl->ui = &ui;
    impl->frameHook = host.AddFrameHook(FramePhase::FrameStart, [impl] { impl->FrameStart(); });
    impl->cameraHook =
        Renderer::Instance().AddCameraHook([impl](Camera& cam, const CameraFrame& f) {
            // This hook and the overlay hook exclude each other: with a camera set, only that
            // camera draws the UI, and not when it renders to a texture.
            if (impl->camera && impl->camera.Get() == &cam && !f.toTexture) impl->Draw(f);
        });
    impl->overlayHook = Renderer::Instance().AddOverlayHook([impl](const CameraFrame& f) {
        if (!impl->camera) impl->Draw(f);
    });
    SDL_AddEventWatch(&Impl::Watch, impl);
    Input::Instance().SetPointerOverUiHook([impl](Vec2 p) { return impl->ui->BlocksTouch(p); });
}

// Every callback is removed here, before the member holding Impl is destroyed, since a later call
// would use freed memory.
UIHost::~UIHost() {
    SDL_DelEventWatch(&Impl::Watch, _impl.get());
    Input::Instance().SetPointerOverUiHook({});
    Renderer::Instance().RemoveHook(_impl->cameraHook);
    Renderer::Instance().RemoveHook(_impl->overlayHook);
    _impl->host->RemoveFrameHook(FramePhase::FrameStart, _impl->frameHook);
}

// Passing null returns the UI to the overlay hook.
void UIHost::SetUICamera(Camera* camera) {
    _impl->camera = camera;
}

}  // namespace Engine::UI
