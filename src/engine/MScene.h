#pragma once
// The root of one screen.
#include "engine/MDisplayObjectContainer.h"

#include <functional>
#include <string>

namespace engine {

class MButton;

class MScene : public MDisplayObjectContainer {
    VELLORUM_CLASS(MScene)

    double bgR = 0, bgG = 0, bgB = 0;    // clear colour while current
    bool isStatic = false;               // kept by the library, never destroyed
    bool isNoStackable = false;          // destroyed when another scene goes on top
    std::string faderType;               // transition used when leaving; empty = "defaultFader"
    int music_intro = 0, music_loop = 0; // sound ids, 0 none
    std::string nameInLib;
    MButton* musicButton = nullptr; // named child slots: volume buttons
    MButton* fxButton = nullptr;
    bool keepAvake = false;
    bool isScrollable = false;

    double getMusicVolume() const { return music_volume_; }
    // A different value goes at once to the music player (musicVolumeListener).
    void setMusicVolume(double v);
    // Set by the engine at start-up: told of every change of a scene's music volume.
    static std::function<void(MScene&, double)>& musicVolumeListener();

    void newPreConstruction() override;
    void constructor() override; // back to the origin with default placement
    void updateInner() final;
    bool isStaticScene() const override { return isStatic; }

    virtual void onShow() {}
    virtual void onHide() {}
    virtual void onMouseDown(double x, double y) { (void)x, (void)y; }
    virtual void onMouseUp(double x, double y) { (void)x, (void)y; }
    virtual void onMouseMove(double x, double y) { (void)x, (void)y; }
    virtual void onKeyDown(int keyCode) { (void)keyCode; }

  private:
    double music_volume_ = 1;
};

} // namespace engine
