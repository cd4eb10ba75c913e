/*
 * Works out the scale factors of the web pop-ups and stretches pictures over the screen.
 */
#include "promo/WebScreen.h"

#include "engine/Director.h"
#include "engine/Node.h"
#include "game/GameState.h"

WebScreen WebScreen::current(const Navigation& nav) {
    WebScreen s;
    s.visible = eng::Director::getInstance()->getVisibleSize();
    s.landscape = nav.deviceOrientation == Navigation::kLandscape;
    // Assigns the ScreenScale base alone; visible and landscape keep the values set above.
    s.ScreenScale::operator=(
        ScreenScale::forVisible(s.visible, s.landscape ? kLandscapeDesign : kPortraitDesign));
    return s;
}

void WebScreen::cover(eng::Node& picture) const {
    eng::Size size = picture.getContentSize();
    // A picture without a size keeps its scale, avoiding a division by zero.
    if (size.width <= 0 || size.height <= 0) return;
    picture.setScale(visible.width / size.width, visible.height / size.height);
}
