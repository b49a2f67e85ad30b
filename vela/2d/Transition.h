// Scene transitions. While one runs, neither scene receives touches. The outgoing scene
// keeps running until the switch point; the incoming scene enters at once and its entrance
// hook (onEnterTransitionDidFinish) runs when the transition ends.
#pragma once

#include "vela/2d/Scene.h"

namespace vela {

class LayerColor;

class TransitionScene : public Scene {
  public:
    const char* getKind() const override { return "TransitionScene"; }
    ~TransitionScene() override;

    Scene* getInScene() const { return _inScene; }
    Scene* getOutScene() const { return _outScene; }
    float getDuration() const { return _duration; }
    bool isFinished() const { return _finished; }
    // The director hands over the scene being left (with a reference) when the transition starts.
    void setOutScene(Scene* scene);

    void onEnter() override;
    void onExit() override;
    void cleanup() override;

  protected:
    TransitionScene() = default;
    bool initWithDuration(float duration, Scene* scene);
    // Called by the subclass's actions when the transition is over.
    void finish();
    // The outgoing scene's exit and cleanup, once.
    void exitOutScene();

    Scene* _inScene = nullptr;
    Scene* _outScene = nullptr;
    float _duration = 0.0f;
    bool _finished = false;
    bool _outSceneExited = false;
};

// The outgoing scene fades into a colour over half the duration, then the incoming scene
// fades out of it over the other half.
class TransitionFade : public TransitionScene {
  public:
    static TransitionFade* create(float duration, Scene* scene);  // through black
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    const char* getKind() const override { return "TransitionFade"; }
    ~TransitionFade() override;

    const Color3B& getFadeColor() const { return _fadeColor; }
    bool isShowingInScene() const { return _showIn; }

    void onEnter() override;
    void visit(VisitContext& context, const Affine& parentToWorld, uint8_t parentOpacity,
               const Color3B& parentColor) override;

  private:
    TransitionFade() = default;
    Color3B _fadeColor;
    LayerColor* _layer = nullptr;
    bool _showIn = false;
};

}  // namespace vela
