// The kit window's special keys, with its event handling driven directly: only presses that
// came to the window count, and a release made while the focus was elsewhere is seen once
// FLTK's keymap shows it.

#include <FL/Fl.H>
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "kit/fk_Window.h"

namespace {

// The window with FLTK's keymap replaced by a set the test writes.
class KeyboardWindow : public fk_Window {
  public:
    KeyboardWindow() : fk_Window(0, 0, 64, 64) {}

    int send(int event, int keysym = 0) {
        Fl::e_keysym = keysym;
        return handle(event);
    }
    // A key typed into this window: FLTK marks the keymap before it hands the event on.
    int press(int keysym) {
        keymap.insert(keysym);
        return send(FL_KEYDOWN, keysym);
    }
    int release(int keysym) {
        keymap.erase(keysym);
        return send(FL_KEYUP, keysym);
    }
    bool held(fk_SpecialKey key) { return getSpecialKeyStatus(key, false); }

    std::set<int> keymap;  // keys FLTK counts as down

  protected:
    bool toolkitKeyDown(int keysym) const override { return keymap.count(keysym) != 0; }
};

struct KeyCase {
    fk_SpecialKey key;
    int keysym;
};
const KeyCase kKeys[] = {{FK_ENTER, FL_Enter},
                         {FK_ENTER, FL_KP_Enter},
                         {FK_SHIFT_L, FL_Shift_L},
                         {FK_SHIFT_R, FL_Shift_R}};

TEST(KitWindowKeysTest, FollowOnlyTheKeyEventsTheWindowHandled) {
    for (const KeyCase& c : kKeys) {
        SCOPED_TRACE(c.keysym);
        KeyboardWindow window;

        // Down in FLTK's keymap, as after the pointer came in while another program had the
        // key pressed: no press came here, so the key is not held.
        window.keymap.insert(c.keysym);
        EXPECT_FALSE(window.held(c.key));
        window.keymap.clear();

        EXPECT_EQ(window.press(c.keysym), 1);
        EXPECT_TRUE(window.held(c.key));
        for (const KeyCase& other : kKeys) {
            if (other.key != c.key) {
                EXPECT_FALSE(window.held(other.key));
            }
        }
        EXPECT_TRUE(window.held(c.key)) << "reading the state does not use it up";

        EXPECT_EQ(window.release(c.keysym), 1);
        EXPECT_FALSE(window.held(c.key));

        // With no widget focused (the focus follows the pointer and never came as an event),
        // FLTK offers the press as a shortcut and gives the release to no one: the press counts,
        // and the keymap ends it.
        window.keymap.insert(c.keysym);
        EXPECT_EQ(window.send(FL_SHORTCUT, c.keysym), 1);
        EXPECT_TRUE(window.held(c.key));
        window.keymap.erase(c.keysym);
        EXPECT_FALSE(window.held(c.key));
    }
}

// Enter is one key to the program, as on Windows: held while either Enter key is down, also where
// the keymap knows one Enter key for both (FLTK's keymap on Windows has no keypad Enter).
TEST(KitWindowKeysTest, EnterIsHeldWhileEitherEnterKeyIs) {
    KeyboardWindow window;
    window.press(FL_Enter);
    window.press(FL_KP_Enter);
    window.release(FL_Enter);
    EXPECT_TRUE(window.held(FK_ENTER)) << "the keypad's Enter is still down";
    window.release(FL_KP_Enter);
    EXPECT_FALSE(window.held(FK_ENTER));

    window.keymap = {FL_Enter};  // what Windows' keymap shows for the keypad's Enter
    EXPECT_EQ(window.send(FL_KEYDOWN, FL_KP_Enter), 1);
    EXPECT_TRUE(window.held(FK_ENTER)) << "the keypad's Enter, as Windows reports it";
    window.keymap.clear();
    EXPECT_EQ(window.send(FL_KEYUP, FL_KP_Enter), 1);
    EXPECT_FALSE(window.held(FK_ENTER));
}

// FLTK on Windows sends both Shift keys as FL_Shift_L; X11 names each one. Either way the keymap
// tells which Shift keys are down once the event has come.
TEST(KitWindowKeysTest, AShiftEventReadsBothShiftKeysFromTheKeymap) {
    struct ShiftStep {
        int event;             // FL_KEYDOWN or FL_KEYUP
        int named;             // the keysym the event carries
        std::set<int> keymap;  // the Shift keys down after it
        bool right, left;      // held as the window reads them
    };
    const struct {
        const char* what;
        std::vector<ShiftStep> steps;
    } kCases[] = {
        {"right Shift on Windows",
         {{FL_KEYDOWN, FL_Shift_L, {FL_Shift_R}, true, false},
          {FL_KEYUP, FL_Shift_L, {}, false, false}}},
        {"left Shift on Windows and X11",
         {{FL_KEYDOWN, FL_Shift_L, {FL_Shift_L}, false, true},
          {FL_KEYUP, FL_Shift_L, {}, false, false}}},
        {"right Shift on X11",
         {{FL_KEYDOWN, FL_Shift_R, {FL_Shift_R}, true, false},
          {FL_KEYUP, FL_Shift_R, {}, false, false}}},
        {"both on Windows, right let go first",
         {{FL_KEYDOWN, FL_Shift_L, {FL_Shift_L}, false, true},
          {FL_KEYDOWN, FL_Shift_L, {FL_Shift_L, FL_Shift_R}, true, true},
          {FL_KEYUP, FL_Shift_L, {FL_Shift_L}, false, true},
          {FL_KEYUP, FL_Shift_L, {}, false, false}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        KeyboardWindow window;
        for (const ShiftStep& step : c.steps) {
            window.keymap = step.keymap;
            EXPECT_EQ(window.send(step.event, step.named), 1);
            EXPECT_EQ(window.held(FK_SHIFT_R), step.right);
            EXPECT_EQ(window.held(FK_SHIFT_L), step.left);
            EXPECT_FALSE(window.held(FK_ENTER));
        }
    }

    // A Shift held down before the window had the focus counts once a Shift event comes here;
    // with none, it does not.
    KeyboardWindow window;
    window.keymap = {FL_Shift_R};
    EXPECT_FALSE(window.held(FK_SHIFT_R));
    window.press(FL_Shift_L);
    EXPECT_TRUE(window.held(FK_SHIFT_R));
    EXPECT_TRUE(window.held(FK_SHIFT_L));
}

TEST(KitWindowKeysTest, AReleaseWhileTheFocusWasElsewhereIsSeenOnceItIsBack) {
    KeyboardWindow window;
    window.press(FL_Enter);
    window.send(FL_UNFOCUS);
    // Released in another window: this one gets no key-up, and FLTK's keymap is stale until the
    // focus returns, so Enter still counts as held.
    EXPECT_TRUE(window.held(FK_ENTER));

    window.keymap.erase(FL_Enter);  // the keymap that comes with the returning focus
    window.send(FL_FOCUS);
    EXPECT_FALSE(window.held(FK_ENTER));

    // Pressed elsewhere again and shown down by a later keymap: still not held here ...
    window.keymap.insert(FL_Enter);
    EXPECT_FALSE(window.held(FK_ENTER));
    // ... but the next Enter typed into the window is a press again.
    window.press(FL_Enter);
    EXPECT_TRUE(window.held(FK_ENTER));
}

TEST(KitWindowKeysTest, HeldWhileTheFocusIsAwayIfTheKeyIsStillDownWhenItReturns) {
    // Leaving and coming back with the key never let go is one long press, not a new one.
    KeyboardWindow window;
    window.press(FL_Enter);
    window.send(FL_UNFOCUS);
    window.send(FL_FOCUS);
    EXPECT_TRUE(window.held(FK_ENTER));
    window.release(FL_Enter);
    EXPECT_FALSE(window.held(FK_ENTER));
}

TEST(KitWindowKeysTest, TakesTheFocusAndPassesOtherKeysOn) {
    KeyboardWindow window;
    EXPECT_EQ(window.send(FL_FOCUS), 1);
    EXPECT_EQ(window.send(FL_UNFOCUS), 1);
    // Not taken, so FLTK offers them on as shortcuts.
    EXPECT_EQ(window.send(FL_KEYDOWN, FL_Escape), 0);
    EXPECT_EQ(window.send(FL_KEYDOWN, 'a'), 0);
    EXPECT_EQ(window.send(FL_SHORTCUT, FL_Escape), 0);
    EXPECT_FALSE(window.held(FK_ENTER));
}

}  // namespace
