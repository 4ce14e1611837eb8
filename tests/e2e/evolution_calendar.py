"""The desktop's calendar server (Evolution Data Server) writing the user's "Personal"
calendar, on a D-Bus session of its own with private data, configuration and home
folders, so that the server itself writes $XDG_DATA_HOME/evolution/calendar/system/calendar.ics.

    with EvolutionCalendar(folder, runtime_dir) as server:
        server.save(vevent_text)      # creates or changes the event, by its UID
        server.path                   # the file the server keeps

The calls go through the server's own client library (ECal.Client, through GObject
introspection) in a helper process of this same file, one JSON line per call: the
test's process keeps its own session bus, which the accessibility bus is found on."""

import json
import os
import subprocess
import sys


class EvolutionCalendar:
    def __init__(self, folder, runtime_dir):
        self.folder = folder
        self.env = dict(os.environ)
        for name in ("data", "config", "cache", "home"):
            os.makedirs(os.path.join(folder, name), exist_ok=True)
        self.env.update({
            "XDG_DATA_HOME": os.path.join(folder, "data"),
            "XDG_CONFIG_HOME": os.path.join(folder, "config"),
            "XDG_CACHE_HOME": os.path.join(folder, "cache"),
            "HOME": os.path.join(folder, "home"),
            # Left to the desktop's clean-up, which ends what names its runtime folder.
            "XDG_RUNTIME_DIR": runtime_dir,
            # No settings daemon: the server's settings kept in memory.
            "GSETTINGS_BACKEND": "memory",
        })
        self.path = os.path.join(folder, "data", "evolution", "calendar", "system", "calendar.ics")

    def __enter__(self):
        if not os.path.exists("/usr/libexec/evolution-calendar-factory"):
            raise AssertionError("the calendar server is needed: Debian package evolution-data-server")
        # The bus the server's programs are started on inherits this environment.
        self._bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=self.env)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self._bus.stdout.readline().strip()
        self._helper = subprocess.Popen([sys.executable, __file__, "serve"], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True, env=self.env)
        self._answer()  # connected
        return self

    def __exit__(self, *exc):
        self._helper.stdin.close()
        self._helper.wait(10)
        self._helper.stdout.close()
        # Without its bus, the server's programs end by themselves.
        self._bus.terminate()
        self._bus.wait(10)
        self._bus.stdout.close()

    def _answer(self):
        line = self._helper.stdout.readline()
        if not line:
            raise AssertionError("the calendar server's client ended")
        reply = json.loads(line)
        if "error" in reply:
            raise AssertionError(f"the calendar server: {reply['error']}")
        return reply

    def save(self, vevent, zone=None):
        """Creates the event, or changes it where its UID is there already; zone names
        the time zone its TZID parameters give. Returns once the server has answered
        (it writes its file before it does)."""
        self._helper.stdin.write(json.dumps({"save": vevent, "zone": zone}) + "\n")
        self._helper.stdin.flush()
        return self._answer()


def _serve():
    sys.path.append("/usr/lib/python3/dist-packages")  # Debian's gi, under another Python
    import gi
    try:
        gi.require_version("ECal", "2.0")
        gi.require_version("EDataServer", "1.2")
        gi.require_version("ICalGLib", "3.0")
        from gi.repository import ECal, EDataServer, GLib, ICalGLib
    except (ValueError, ImportError) as e:
        print(json.dumps({"error": f"{e} (Debian packages gir1.2-ecal-2.0 gir1.2-edataserver-1.2)"}), flush=True)
        return

    def reply(data):
        print(json.dumps(data), flush=True)

    try:
        registry = EDataServer.SourceRegistry.new_sync(None)
        source = registry.ref_builtin_calendar()  # "Personal"
        # A local calendar never reports itself connected; a second's wait is plenty.
        client = ECal.Client.connect_sync(source, ECal.ClientSourceType.EVENTS, 1, None)
    except GLib.Error as e:
        reply({"error": e.message})
        return
    reply({"connected": source.get_display_name()})
    for line in sys.stdin:
        request = json.loads(line)
        text = request["save"]
        try:
            # An event in a named zone (TZID=Europe/London) is stored as the server's own
            # programs store it: in the library's copy of that zone, which goes into
            # the file as a VTIMEZONE.
            zone_name = request.get("zone")
            if zone_name:
                zone = ICalGLib.Timezone.get_builtin_timezone(zone_name)
                client.add_timezone_sync(zone, None)
                text = text.replace(f"TZID={zone_name}:", f"TZID={zone.get_tzid()}:")
            comp = ICalGLib.Component.new_from_string(text)
            try:
                client.get_object_sync(comp.get_uid(), None, None)
                client.modify_object_sync(comp, ECal.ObjModType.ALL, ECal.OperationFlags.NONE, None)
                reply({"modified": comp.get_uid()})
            except GLib.Error:
                _, uid = client.create_object_sync(comp, ECal.OperationFlags.NONE, None)
                reply({"created": uid})
        except GLib.Error as e:
            reply({"error": e.message})


if __name__ == "__main__" and sys.argv[1:] == ["serve"]:
    _serve()
