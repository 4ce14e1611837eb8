#!/usr/bin/env python3
"""A small stand-in for the desktop portal's GlobalShortcuts interface on the test
desktop's private session bus: sessions, BindShortcuts and ListShortcuts answered
through Request objects and their Response signal, Activated/Deactivated, and a test
interface to fire a bound shortcut, to read what is bound, and to hold back or refuse
the answer to BindShortcuts, as a desktop that asks the user first does.

It answers the way one of two desktops does (TestControl.SetFlavour):
- "plasma" (the default), as Plasma 5.27's portal was seen to answer: CreateSession binds
  the shortcuts passed in its options, under a shortcut group named after the session's
  handle token that outlives the session, where a key the group already keeps wins over
  the preferred trigger and a key another group holds is not given (the shortcut is
  listed with an empty trigger_description); BindShortcuts binds nothing, opens the
  desktop's shortcut settings (counted by SettingsOpened) and answers at once with the
  session's list.
- "documented", as the portal's documentation reads: CreateSession binds nothing;
  BindShortcuts binds, answering as SetBindAnswer says (grant, refuse, hold, or empty:
  a yes that lists nothing).

Prints "ready" once it owns the portal's name."""

import asyncio
import json
import sys

from dbus_next import BusType, Variant
from dbus_next.aio import MessageBus
from dbus_next.service import ServiceInterface, dbus_property, method, signal
from dbus_next.constants import PropertyAccess

PORTAL_NAME = "org.freedesktop.portal.Desktop"
PORTAL_PATH = "/org/freedesktop/portal/desktop"


def sender_element(sender):
    return sender.lstrip(":").replace(".", "_")


class Request(ServiceInterface):
    def __init__(self):
        super().__init__("org.freedesktop.portal.Request")

    @method()
    def Close(self):
        pass

    @signal()
    def Response(self, response: "u", results: "a{sv}") -> "ua{sv}":
        return [response, results]


class Session(ServiceInterface):
    def __init__(self, portal, path):
        super().__init__("org.freedesktop.portal.Session")
        self.portal = portal
        self.path = path

    @method()
    def Close(self):
        self.portal.close_session(self.path)

    @signal()
    def Closed(self) -> "a{sv}":
        return {}


class GlobalShortcuts(ServiceInterface):
    def __init__(self, bus):
        super().__init__("org.freedesktop.portal.GlobalShortcuts")
        self.bus = bus
        self.sessions = {}  # path -> {"sender", "object", "group", "shortcuts": {id: {...}}}
        # Plasma's shortcut groups, by handle token: {id: trigger}; they outlive sessions.
        self.groups = {}
        # Keys other programs hold.
        self.foreign_keys = set()
        self.flavour = "plasma"
        self.settings_opened = 0
        self.count = 0
        # How BindShortcuts is answered in the documented flavour: "grant", "refuse" (the
        # user said no), "hold" (the user has not answered yet: the answers wait for
        # TestControl.Answer) or "empty" (a yes that lists nothing).
        self.bind_answer = "grant"
        self.held = []  # the answers held back, each waiting for its response

    def _respond(self, sender, options, results, response=0, bind=None):
        """Answers a request through its Response; bind, when given, binds the
        shortcuts once the answer is a yes."""
        self.count += 1
        token = options.get("handle_token", Variant("s", f"mock{self.count}")).value
        path = f"{PORTAL_PATH}/request/{sender_element(sender)}/{token}"
        request = Request()
        self.bus.export(path, request)

        def send(response):
            if response == 0 and bind:
                bind()
            request.Response(response, results() if callable(results) else results)
            self.bus.unexport(path, request)
        if bind and self.bind_answer == "hold":
            self.held.append(send)
            return path
        if bind and self.bind_answer == "refuse":
            response = 1
        if bind and self.bind_answer == "empty":
            bind = None
            results = {"shortcuts": Variant("a(sa{sv})", [])}
        # The caller learns the request's path from the reply: answer after it.
        asyncio.get_event_loop().call_later(0.05, send, response)
        return path

    def _shortcut_list(self, session):
        return [[sid, {"description": Variant("s", info["description"]),
                       "trigger_description": Variant("s", info["trigger"])}]
                for sid, info in session["shortcuts"].items()]

    def key_taken(self, trigger, group):
        """Whether another program, or another live session's group, holds the key."""
        if trigger in self.foreign_keys:
            return True
        return any(s["group"] != group and trigger in [i["trigger"] for i in s["shortcuts"].values()]
                   for s in self.sessions.values())

    def restore(self, session, shortcuts):
        """Plasma's CreateSession: the group keeps its keys; new shortcuts get their
        preferred trigger unless another program holds it."""
        group = self.groups.setdefault(session["group"], {})
        for sid, info in shortcuts:
            description = info.get("description", Variant("s", "")).value
            if not sid or not description:
                continue
            if sid not in group:
                trigger = info.get("preferred_trigger", Variant("s", "")).value
                group[sid] = "" if self.key_taken(trigger, session["group"]) else trigger
            session["shortcuts"][sid] = {"description": description, "trigger": group[sid]}

    def close_session(self, path):
        session = self.sessions.pop(path, None)
        if session:
            self.bus.unexport(path, session["object"])

    @dbus_property(access=PropertyAccess.READ)
    def version(self) -> "u":
        return 1

    @method()
    def CreateSession(self, options: "a{sv}") -> "o":
        sender = self._sender
        token = options.get("session_handle_token", Variant("s", f"session{len(self.sessions) + 1}")).value
        path = f"{PORTAL_PATH}/session/{sender_element(sender)}/{token}"
        session = Session(self, path)
        self.bus.export(path, session)
        self.sessions[path] = {"sender": sender, "object": session, "group": token, "shortcuts": {}}
        if self.flavour == "plasma" and "shortcuts" in options:
            self.restore(self.sessions[path], options["shortcuts"].value)
        return self._respond(sender, options, {"session_handle": Variant("s", path),
                                               "shortcuts": Variant("a(sa{sv})", self._shortcut_list(self.sessions[path]))})

    @method()
    def BindShortcuts(self, session_handle: "o", shortcuts: "a(sa{sv})", parent_window: "s", options: "a{sv}") -> "o":
        session = self.sessions.get(session_handle)
        if session is None:
            return self._respond(self._sender, options, {}, response=2)

        if self.flavour == "plasma":
            self.settings_opened += 1
            return self._respond(self._sender, options,
                                 {"shortcuts": Variant("a(sa{sv})", self._shortcut_list(session))})

        def bind():
            for sid, info in shortcuts:
                session["shortcuts"][sid] = {
                    "description": info.get("description", Variant("s", "")).value,
                    "trigger": info.get("preferred_trigger", Variant("s", "")).value,
                }
        return self._respond(self._sender, options,
                             lambda: {"shortcuts": Variant("a(sa{sv})", self._shortcut_list(session))}, bind=bind)

    @method()
    def ListShortcuts(self, session_handle: "o", options: "a{sv}") -> "o":
        session = self.sessions.get(session_handle)
        if session is None:
            return self._respond(self._sender, options, {}, response=2)
        return self._respond(self._sender, options, {"shortcuts": Variant("a(sa{sv})", self._shortcut_list(session))})

    @signal()
    def Activated(self, session_handle: "o", shortcut_id: "s", timestamp: "t", options: "a{sv}") -> "osta{sv}":
        return [session_handle, shortcut_id, timestamp, options]

    @signal()
    def Deactivated(self, session_handle: "o", shortcut_id: "s", timestamp: "t", options: "a{sv}") -> "osta{sv}":
        return [session_handle, shortcut_id, timestamp, options]


class TestControl(ServiceInterface):
    """What the tests ask of the mock: what is bound, and pressing a shortcut."""

    def __init__(self, portal):
        super().__init__("org.traylets.test.MockPortal")
        self.portal = portal

    @method()
    def Bound(self) -> "s":
        return json.dumps({path: {sid: info["trigger"] for sid, info in s["shortcuts"].items()}
                           for path, s in self.portal.sessions.items()})

    @method()
    def SetFlavour(self, flavour: "s"):
        """Which desktop the portal answers as: plasma or documented."""
        self.portal.flavour = flavour

    @method()
    def SettingsOpened(self) -> "u":
        """How many times the desktop's shortcut settings were opened."""
        return self.portal.settings_opened

    @method()
    def SetUserKey(self, group: "s", sid: "s", trigger: "s"):
        """The user gives a shortcut another key in the desktop's settings."""
        self.portal.groups.setdefault(group, {})[sid] = trigger
        for session in self.portal.sessions.values():
            if session["group"] == group and sid in session["shortcuts"]:
                session["shortcuts"][sid]["trigger"] = trigger

    @method()
    def TakeKey(self, trigger: "s"):
        """Another program holds the key."""
        self.portal.foreign_keys.add(trigger)

    @method()
    def Press(self, trigger: "s") -> "u":
        """Fires every shortcut bound to the trigger; answers how many fired."""
        fired = 0
        for path, session in list(self.portal.sessions.items()):
            for sid, info in session["shortcuts"].items():
                if info["trigger"] == trigger:
                    self.portal.Activated(path, sid, 0, {})
                    self.portal.Deactivated(path, sid, 0, {})
                    fired += 1
        return fired

    @method()
    def Reset(self):
        """Forgets every session, shortcut group, key held elsewhere and held answer; the
        portal answers as Plasma's again, and BindShortcuts is granted."""
        for path in list(self.portal.sessions):
            self.portal.close_session(path)
        self.portal.held = []
        self.portal.bind_answer = "grant"
        self.portal.groups = {}
        self.portal.foreign_keys = set()
        self.portal.flavour = "plasma"
        self.portal.settings_opened = 0

    @method()
    def SetBindAnswer(self, answer: "s"):
        """How BindShortcuts is answered from now on: grant, refuse, hold or empty."""
        self.portal.bind_answer = answer

    @method()
    def Held(self) -> "u":
        return len(self.portal.held)

    @method()
    def Answer(self, response: "u") -> "u":
        """Sends the answers held back, with that response (0 yes, 1 the user said no);
        answers how many were sent. A yes binds into a session that still exists."""
        held, self.portal.held = self.portal.held, []
        for send in held:
            send(response)
        return len(held)


def install_sender_tracking(bus, portal):
    # dbus-next does not hand the caller's name to methods: note it from each message.
    def handler(message):
        portal._sender = message.sender
        return None
    bus.add_message_handler(handler)


async def main():
    bus = await MessageBus(bus_type=BusType.SESSION).connect()
    portal = GlobalShortcuts(bus)
    portal._sender = ""
    install_sender_tracking(bus, portal)
    bus.export(PORTAL_PATH, portal)
    bus.export(PORTAL_PATH, TestControl(portal))
    await bus.request_name(PORTAL_NAME)
    print("ready", flush=True)
    await bus.wait_for_disconnect()


if __name__ == "__main__":
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        sys.exit(0)
