#pragma once

#include "Engine/Core/Geometry.h"
#include "Model/Objects/QLObject.h"

#include <map>
#include <memory>
#include <string>

namespace engine {
class Label;
class ProgressTimer;
} // namespace engine

namespace quillon {

class RunningBook;

// The page object of type "progress_timer": a percentage shown by up to three nodes in one container, a
// background picture, a progress indicator (a bar or a radial sweep) over a bar picture, and a label of
// the percentage followed by "%". The percentage follows a global variable ("bind"): each change sets the
// indicator, the label and the background's shader uniform "inputParamX" (percentage / 100), and runs
// the action lists of "progress_actions" whose percentage has been reached, each list once.
//
// The background, the bar and the label are drawn by short-lived inner objects of the factory, from
// the object maps "background", "bar" and "text", or from built-in maps of the app's own pictures
// "loading_background.jpg" and "loading_bar.jpg" and a label "0%". Only what their reading and their own
// node building do counts: they are never put on the stage themselves.
//
// The loading scene shows its progress with one: it presets its splash picture as the background
// (setBackgroundImage, after the factory has read the map) and draws the progress with a split-screen
// shader on it, without the bar and the label.
class QLProgressTimer : public QLObject {
public:
    enum TimerType { radialTimer = 0, barTimer = 1 };

    explicit QLProgressTimer(RunningBook& book);
    ~QLProgressTimer() override;

    static std::shared_ptr<QLProgressTimer> createWithValueMap(RunningBook& book,
                                                               const engine::ValueMap& map);

    void cleanup() override;
    void setup() override;
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;
    std::shared_ptr<engine::Node> getDisplayingNode() override;
    // The base's placement on the layer, then the progress actions at or below the initial percentage.
    std::shared_ptr<engine::Node> createDisplayingNode(engine::Node* parent) override;
    // "percent" sets the indicator and the label at once; "show_text", "show_bar", "reverse", "rate_x",
    // "rate_y", "mid_point_x", "mid_point_y" and "bind_variable" change the fields for the next build.
    void trackProperties(std::string name, std::string value) override;
    // "percent": the bound variable's new value reaches the indicator, the shader and the label at once.
    void onBoundVariableChanged(engine::EventCustom* event, const std::string& variable,
                                const std::string& property) override;

    // The global variable that the percentage follows.
    std::string getBindVariable() const { return progress_.bindVariable; }
    void setBindVariable(std::string variable) { progress_.bindVariable = std::move(variable); }
    // A picture preset for the next build takes the place of the one "background" would give; it is held
    // until that build puts it into the container.
    std::shared_ptr<engine::Node> getBackgroundImage() const;
    void setBackgroundImage(std::shared_ptr<engine::Node> picture);
    engine::ValueMap getBackground() const { return progress_.background; }
    void setBackground(engine::ValueMap map) { progress_.background = std::move(map); }
    engine::ValueMap getBar() const { return progress_.bar; }
    void setBar(engine::ValueMap map) { progress_.bar = std::move(map); }
    engine::ValueMap getText() const { return progress_.text; }
    void setText(engine::ValueMap map) { progress_.text = std::move(map); }
    bool getShowText() const { return progress_.showText; }
    void setShowText(bool show) { progress_.showText = show; }
    // Without the bar the indicator stands over no picture: it draws nothing and keeps the percentage.
    bool getShowBar() const { return progress_.showBar; }
    void setShowBar(bool show) { progress_.showBar = show; }
    // The background picture fades in over half a second.
    bool getFadeIn() const { return progress_.fadeIn; }
    void setFadeIn(bool fade) { progress_.fadeIn = fade; }
    std::shared_ptr<engine::ProgressTimer> getProgressTimer() const { return progress_.progressTimer.lock(); }
    void setProgressTimer(std::shared_ptr<engine::ProgressTimer> timer) { progress_.progressTimer = timer; }
    std::shared_ptr<engine::Label> getProgressLabel() const { return progress_.progressLabel.lock(); }
    void setProgressLabel(std::shared_ptr<engine::Label> label) { progress_.progressLabel = label; }
    int getProgressTimerType() const { return progress_.progressTimerType; }
    void setProgressTimerType(int type) { progress_.progressTimerType = type; }
    // Fractions of the indicator's size: a sweep's centre, or the point a bar grows from.
    engine::Vec2 getMidPoint() const { return progress_.midPoint; }
    void setMidPoint(engine::Vec2 point) { progress_.midPoint = point; }
    // How much a bar grows along x and along y.
    engine::Vec2 getRate() const { return progress_.rate; }
    void setRate(engine::Vec2 rate) { progress_.rate = rate; }
    // The indicator's percentage when it is made.
    float getInitialPercent() const { return progress_.initialPercent; }
    void setInitialPercent(float percent) { progress_.initialPercent = percent; }
    bool getReverse() const { return progress_.reverse; }
    void setReverse(bool reverse) { progress_.reverse = reverse; }
    // Action lists by whole percentage; a list leaves the map when it runs.
    using ProgressActions = std::map<float, QLActionPtrVector>;
    ProgressActions getProgressActions() const { return progress_.progressActions; }
    void setProgressActions(ProgressActions actions) { progress_.progressActions = std::move(actions); }

    // Hands every list whose percentage the indicator has reached to the owner, once.
    void checkProgress();

private:
    // The percentage on the indicator, on the background's shader and, as text, on the label.
    void showPercent(float percent);
    std::shared_ptr<engine::Node> makeBackground();
    void readProgressActions(const engine::ValueMap& map);

    struct ProgressFields {
        std::string bindVariable = "progress_percent";
        // Into the container of the last build.
        std::weak_ptr<engine::Node> backgroundImage;
        // Set by setBackgroundImage, until a build uses it.
        std::shared_ptr<engine::Node> presetBackground;
        engine::ValueMap background;
        engine::ValueMap bar;
        engine::ValueMap text;
        bool showText = false;
        bool showBar = true;
        bool fadeIn = false;
        std::weak_ptr<engine::ProgressTimer> progressTimer;
        std::weak_ptr<engine::Label> progressLabel;
        int progressTimerType = barTimer;
        engine::Vec2 midPoint{0.0f, 0.0f};
        engine::Vec2 rate{1.0f, 0.0f};
        float initialPercent = 0.0f;
        bool reverse = false;
        ProgressActions progressActions;
    };
    ProgressFields progress_;
};

} // namespace quillon
