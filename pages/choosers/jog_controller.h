#pragma once
// The jog popup's rules (CPopup_Jog), without its window: which command a press, a release or a click
// of an axis button sends in each mode, and the guarantee that a held continuous jog is stopped once,
// whether the button is released, the popup loses the focus, is hidden or is closed.
#include <cstdint>
#include <optional>
#include <string>

namespace zel {

class LinkSession;
struct JogSettings;

enum class JogMode {
  kContinuous = 0,  // "点动": moves while the button is held
  kStep = 1,        // "使用点步，点步距为：": one step per click
  kMoveTo = 2,      // "移动到指定目标位置：": to the target per click
};

// The popup's fields as texts, and its mode.
struct JogFields {
  JogMode mode = JogMode::kContinuous;
  std::string speed = "10.000";
  std::string step = "1.000";
  std::string target = "0.000";
};
// The fields the popup opens with: the controller's jog settings when they were read ("%0.03lf", the
// mode capped at 2), else the defaults above.
JogFields JogFieldsOnOpening(bool read, const JogSettings& settings);

// One command for the controller.
struct JogCommand {
  enum class Kind { kContinuous, kStep, kMoveTo } kind = Kind::kContinuous;
  uint8_t axis = 0;
  uint8_t direction = 0;  // 1 positive, 0 negative
  float speed = 0.0f;     // 0 stops a continuous jog
  float step = 0.0f;
  float target = 0.0f;
  bool operator==(const JogCommand& o) const {
    return kind == o.kind && axis == o.axis && direction == o.direction && speed == o.speed && step == o.step &&
           target == o.target;
  }
};

// Sends one command on the link worker's thread; false with the reason in the session's last result.
bool SendJogCommand(LinkSession& session, const JogCommand& command);

// What an axis button does: a command to send, or a message (a field that cannot be read).
struct JogAction {
  std::optional<JogCommand> command;
  std::string message;
};

class JogController {
 public:
  // `axes`: the axis buttons shown (the axis count of the model in use).
  explicit JogController(int axes) : axes_(axes) {}
  // The fields as refusals name them.
  static constexpr char kSpeedName[] = "速度";
  static constexpr char kStepName[] = "点步距";
  static constexpr char kTargetName[] = "目标位置";

  // The button of `axis` and direction pressed: in continuous mode the jog starts and is held.
  JogAction Press(int axis, bool positive, const JogFields& fields);
  // The same button clicked (pressed and released on it): a step or a move to the target.
  JogAction Click(int axis, bool positive, const JogFields& fields);
  // The held jog stops: on release of its button, and on focus loss, hiding and closing of the popup.
  // The stop command once; nothing when no jog is held.
  std::optional<JogCommand> Stop();
  bool Holding() const { return held_.has_value(); }

 private:
  int axes_;
  std::optional<JogCommand> held_;
};

}  // namespace zel
