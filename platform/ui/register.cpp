/*
 * Makes the interface's component types known to the registry passed in, with one typed Register
 * call for each; the function keeps nothing itself, so a new component type needs its own line
 * here.
 */
#include "platform/ui/register.h"

#include "platform/ui/ui.h"

namespace eng {

void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<Canvas>();
    registry.Register<UiRect>();
    registry.Register<Image>();
    registry.Register<Text>();
    registry.Register<Icon>();
    registry.Register<Button>();
    registry.Register<Slider>();
    registry.Register<Toggle>();
    registry.Register<Dropdown>();
    registry.Register<Joystick>();
    registry.Register<AxisButton>();
    registry.Register<JoystickButton>();
    registry.Register<KeyButton>();
    registry.Register<SteeringWheel>();
    registry.Register<StartCalls>();
}

}  // namespace eng
