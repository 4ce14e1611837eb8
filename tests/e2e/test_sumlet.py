"""The real Sumlet on a virtual desktop with a tray host and a window manager."""

import os
import signal
import time
import unittest

import desktop

SUMLET = os.path.join(desktop.BIN, "Sumlet")
PANEL_SIZE = (202, 75)  # 3030 x 1125 twips at 15 twips per pixel


def panels():
    return [w for w in desktop.visible_windows("Sumlet") if desktop.size(w) == PANEL_SIZE]


def message_boxes():
    return desktop.dialogs("Sumlet")


def wait_for_panel():
    return desktop.wait_until(lambda: panels(), what="the panel")[0]


def answer_message_box():
    desktop.answer_dialog("Sumlet")


def drag_by_the_title(panel, distance):
    """Presses on the title label, moves that many pixels up and left in steps of ten
    and releases; the panel must follow."""
    x, y, _, _ = desktop.geometry(panel)
    desktop.move_pointer(x + 20, y + 12)
    desktop.xdotool("mousedown", 1)
    for step in range(1, distance // 10 + 1):
        desktop.xdotool("mousemove", x + 20 - 10 * step, y + 12 - 10 * step)
    desktop.xdotool("mouseup", 1)
    desktop.wait_until(lambda: desktop.geometry(panel)[:2] == (x - distance, y - distance), what="the panel to follow")


class SumletTest(desktop.DesktopTestCase):
    def start_sumlet(self):
        proc = self.start(SUMLET)
        icon = desktop.tray_icon("Sumlet")
        return proc, icon

    def test_panel_sums_list_and_hiding(self):
        proc, icon = self.start_sumlet()
        desktop.click(*icon)
        panel = wait_for_panel()
        # The icon sits at the bottom right: the panel is pushed inside the margins.
        x, y, w, h = desktop.geometry(panel)
        self.assertEqual((x, y), (1280 - 16 - w, 1024 - 32 - h))
        desktop.wait_until(lambda: desktop.active_window() == panel, what="the panel to be active")

        # A second click on the icon changes nothing: the panel, dragged away meanwhile,
        # is not placed again.
        drag_by_the_title(panel, 100)
        desktop.click(*icon)
        time.sleep(0.3)
        self.assertEqual(panels(), [panel])
        self.assertEqual(desktop.geometry(panel), (x - 100, y - 100, w, h))

        # The start of an earlier sum is worked out as typed, never completed from the list.
        desktop.xdotool("type", "--delay", 20, "2+30")
        desktop.xdotool("key", "Return")
        desktop.wait_until(lambda: desktop.settings("Sumlet").get("Sum List"), what="the list to be stored")
        desktop.xdotool("type", "--delay", 20, "2+3")
        desktop.xdotool("key", "Return")
        saved = desktop.wait_until(lambda: len(desktop.settings("Sumlet").get("Sum List", {})) == 4
                                   and desktop.settings("Sumlet")["Sum List"], what="the list to be stored")
        self.assertEqual(saved, {"Item 1": "2+30", "Item 2": "32", "Item 3": "2+3", "Item 4": "5"})

        desktop.xdotool("type", "--delay", 20, "abc")
        desktop.xdotool("key", "Return")
        answer_message_box()
        time.sleep(1.2)  # longer than two auto-hide ticks
        self.assertEqual(panels(), [panel], "the panel stays after the warning")

        desktop.xdotool("windowactivate", "--sync", panel)
        desktop.xdotool("key", "Escape")
        desktop.wait_until(lambda: not panels(), what="Escape to hide the panel")

        # Reopened, then a click into another program hides it within a second.
        other = self.start("xmessage", "-geometry", "300x100+100+100", "another program")
        other_window = desktop.wait_until(lambda: desktop.visible_windows("xmessage"), what="xmessage")[0]
        desktop.click(*icon)
        reopened = wait_for_panel()
        # Once it is active: until its activation has come the tool still counts as
        # active (for two seconds at most), so a click made sooner hides it later.
        desktop.wait_until(lambda: desktop.active_window() == reopened, what="the reopened panel to be active")
        desktop.click(150, 130)
        # Within the half-second check after Qt has seen the focus go (it waits a moment
        # for it to come back to one of the tool's windows); a busy machine adds to both.
        desktop.wait_until(lambda: not panels(), timeout=3, what="auto-hide")
        self.assertIsNone(proc.poll())
        other.kill()
        del other_window

    def test_decimal_comma_and_answer_base_from_the_menu_and_after_a_restart(self):
        def newest_answer():
            items = desktop.settings("Sumlet").get("Sum List", {})
            return items.get(f"Item {len(items)}")

        def enter(sum_text, answer):
            desktop.xdotool("type", "--delay", 20, sum_text)
            desktop.xdotool("key", "Return")
            desktop.wait_until(lambda: newest_answer() == answer, what=f"{sum_text} to give {answer}")

        # The options and the list stay with this test.
        def remove_settings():
            if os.path.exists(desktop.settings_path("Sumlet")):
                os.remove(desktop.settings_path("Sumlet"))
        remove_settings()
        self.addCleanup(remove_settings)
        proc, icon = self.start_sumlet()
        desktop.click(*icon)
        panel = wait_for_panel()
        x, y, _, _ = desktop.geometry(panel)
        # The panel's menu with an empty box and list: Copy and Clear list of sums are
        # greyed, so the first item the arrows reach is Angle functions.
        desktop.choose_from_menu(x + 100, y + 10, "Down", "Down", "Return")  # Decimal comma
        desktop.wait_until(lambda: desktop.settings("Sumlet").get("General", {}).get("Decimal Comma") == "True",
                           what="Decimal comma to be stored")
        desktop.choose_from_menu(x + 100, y + 10, "Down", "Down", "Down", "Right", "Down", "Return")  # Hexadecimal
        desktop.wait_until(lambda: desktop.settings("Sumlet").get("General", {}).get("Answer Base") == "Hexadecimal",
                           what="Answers in Hexadecimal to be stored")
        desktop.xdotool("windowactivate", "--sync", panel)
        enter("2,5*2", "&H5")
        enter("10/4", "2,5")
        enter("255", "&HFF")
        enter("0-1", "&HFFFFFFFF")

        # Both options and the list are read back after a restart: ANS is the last answer.
        proc.kill()
        proc.wait(5)
        proc, icon = self.start_sumlet()
        desktop.click(*icon)
        wait_for_panel()
        enter("ANS+2", "&H1")
        enter("1/4", "0,25")
        enter("*4", "&H1")
        self.assertIsNone(proc.poll())

    def test_drag_by_the_title_label(self):
        _, icon = self.start_sumlet()
        desktop.wait_until(lambda: not [w for w in desktop.visible_windows("Sumlet") if desktop.size(w) == (306, 194)],
                           what="the splash to go")
        desktop.click(*icon)
        drag_by_the_title(wait_for_panel(), 100)

    def test_single_instance_and_stale_lock(self):
        first, _ = self.start_sumlet()
        second = self.start(SUMLET)
        box = desktop.wait_until(message_boxes, what="the running-already message")[0]
        self.assertIn("Sumlet", desktop.xdotool("getwindowname", box))
        answer_message_box()
        self.assertEqual(second.wait(5), 0)
        self.assertIsNone(first.poll())
        self.assertEqual([name for name, *_ in desktop.tray_icons()].count("Sumlet"), 1)

        first.send_signal(signal.SIGKILL)
        first.wait(5)
        desktop.wait_until(lambda: "Sumlet" not in [n for n, *_ in desktop.tray_icons()], what="the icon to go")
        third, icon = self.start_sumlet()
        desktop.click(*icon)
        wait_for_panel()
        self.assertIsNone(third.poll())

    def test_exit_from_the_tray_menu(self):
        proc, icon = self.start_sumlet()
        desktop.choose_from_menu(*icon, "Up", "Return")  # the last item of the tray menu: Exit
        answer_message_box()
        self.assertEqual(proc.wait(5), 0)
        self.assertNotIn("Sumlet", [name for name, *_ in desktop.tray_icons()])


if __name__ == "__main__":
    unittest.main()
