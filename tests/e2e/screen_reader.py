"""A real screen reader on the private virtual desktop: Orca, with the settings a new user
has, speaking through speech-dispatcher into a file instead of a sound card. What lands in
that file is what a blind user hears.

    with screen_reader.Orca() as orca:
        ...start a program, wait for it...
        said = orca.press("Down")          # keys through XTest, then what was spoken
        orca.wait_for("December 2026")      # or wait for a phrase to be spoken

Orca turns Qt's accessibility on by itself, as on a real desktop: start programs without
accessibility.ENV. Everything runs on the desktop's own session bus; the runtime folder is
the desktop's, so the desktop script ends these processes with the rest."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import desktop

# Orca under a process name of its own: it refuses to start beside a reader of its name
# and would be ended by a command aimed at one. Its debug log notes every utterance.
RUN_ORCA = r"""
import sys, ctypes
NAME = b'orca-test'
sys.argv[0] = NAME.decode()
libc = ctypes.cdll.LoadLibrary('libc.so.6')
buf = ctypes.create_string_buffer(NAME)
libc.prctl(15, ctypes.byref(buf), 0, 0, 0)  # PR_SET_NAME
from orca import debug
debug.debugLevel = debug.LEVEL_INFO
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[1], 'w')
from orca import orca
manager = orca.getSettingsManager()
manager.activate(sys.argv[2], {})
sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
"""

# speech-dispatcher writes each utterance as one line of the spoken file; ALSA's null
# device takes the sound.
SPEECHD_CONF = """LogLevel 3
DefaultVolume 100
SymbolsPreproc "char"
SymbolsPreprocFile "gender-neutral.dic"
SymbolsPreprocFile "font-variants.dic"
SymbolsPreprocFile "symbols.dic"
SymbolsPreprocFile "emojis.dic"
SymbolsPreprocFile "orca.dic"
SymbolsPreprocFile "orca-chars.dic"
AddModule "filelog" "sd_generic" "filelog.conf"
DefaultModule filelog
DefaultLanguage "en"
Timeout 0
AudioOutputMethod "alsa"
AudioALSADevice "null"
"""

FILELOG_CONF = """GenericExecuteSynth "echo \\'$DATA\\' >> {spoken}"
AddVoice "en" "MALE1" "filevoice"
GenericLanguage "en" "en" "utf-8"
DefaultVoice "filevoice"
"""

# How long speech must stay quiet before an utterance counts as finished.
QUIET = 0.8


class Orca:
    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="orca-")
        self.spoken_path = os.path.join(self.dir, "SPOKEN")
        self.debug_path = os.path.join(self.dir, "debug.log")
        self._read = 0

    def __enter__(self):
        config = os.path.join(self.dir, "config")
        speechd = os.path.join(config, "speech-dispatcher")
        os.makedirs(os.path.join(speechd, "modules"))
        with open(os.path.join(speechd, "speechd.conf"), "w") as f:
            f.write(SPEECHD_CONF)
        with open(os.path.join(speechd, "modules", "filelog.conf"), "w") as f:
            f.write(FILELOG_CONF.format(spoken=self.spoken_path))
        open(self.spoken_path, "w").close()
        prefs = os.path.join(self.dir, "prefs")
        os.makedirs(prefs)
        script = os.path.join(self.dir, "run_orca.py")
        with open(script, "w") as f:
            f.write(RUN_ORCA)
        # Orca and speech-dispatcher get a home and configuration of their own; the
        # runtime folder stays the desktop's so that they meet on its socket.
        env = dict(os.environ, HOME=self.dir, XDG_CONFIG_HOME=config,
                   XDG_DATA_HOME=os.path.join(self.dir, "data"), XDG_CACHE_HOME=os.path.join(self.dir, "cache"))
        for key in ("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_ACCESSIBILITY"):
            env.pop(key, None)
        self._speechd_pid = os.path.join(self.dir, "speechd.pid")
        subprocess.run(["speech-dispatcher", "--run-daemon", "--timeout", "0", "--pid-file", self._speechd_pid],
                       env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True, timeout=20)
        # Debian's Python, which holds Orca's modules, whatever Python runs the tests.
        self._orca_errors = open(os.path.join(self.dir, "orca.err"), "w")
        self._orca = subprocess.Popen(["/usr/bin/python3", script, self.debug_path, prefs], env=env,
                                      stdout=subprocess.DEVNULL, stderr=self._orca_errors)
        # Orca says its welcome once it is listening.
        self.wait_for("Screen reader on", timeout=40)
        self.quiet()
        return self

    def __exit__(self, *exc):
        self._orca.terminate()
        try:
            self._orca.wait(10)
        except subprocess.TimeoutExpired:
            self._orca.kill()
            self._orca.wait(5)
        self._orca_errors.close()
        try:
            with open(self._speechd_pid) as f:
                os.kill(int(f.read().split()[0]), signal.SIGTERM)
        except (OSError, ValueError, IndexError):
            pass  # it has gone already
        if exc[0] is not None:
            print(f"--- spoken:\n{self.all()}", file=sys.stderr)
        shutil.rmtree(self.dir, ignore_errors=True)

    def all(self):
        with open(self.spoken_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def _new(self):
        text = self.all()
        return text[self._read:]

    def quiet(self, settle=QUIET, timeout=15.0):
        """Waits until nothing more is spoken for a moment and gives what was spoken since
        the last look, one utterance a line."""
        deadline = time.monotonic() + timeout
        last, since = None, time.monotonic()
        while time.monotonic() < deadline:
            now = self._new()
            if now != last:
                last, since = now, time.monotonic()
            elif time.monotonic() - since >= settle:
                break
            time.sleep(0.05)
        self._read += len(last)
        return last.strip()

    def wait_for(self, phrase, timeout=15.0):
        """Waits until the phrase has been spoken since the last look, lets the rest of the
        speech finish, and gives all of it."""
        desktop.wait_until(lambda: phrase in self._new(), timeout=timeout,
                           what=f"Orca to say {phrase!r}; it said {self._new()!r}")
        return self.quiet()

    def press(self, *keys):
        """Presses keys (xdotool names) one after another and gives what was spoken."""
        self.quiet(settle=0.3)
        for key in keys:
            desktop.xdotool("key", key)
        return self.quiet()

    def lines(self, text):
        return [line.strip() for line in text.splitlines() if line.strip()]
