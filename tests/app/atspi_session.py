"""A private desktop for reading the client over AT-SPI: a virtual X display, a session bus,
the accessibility bus with its registry, the stand-in server on a fresh database and the
client pointed at it. Every process started here is ended when the session closes."""

import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# What a missing command or module needs installed (Debian packages).
PACKAGES = {
    "Xvfb": "xvfb",
    "dbus-daemon": "dbus-daemon",
    "at-spi-bus-launcher": "at-spi2-core",
    "pyatspi": "python3-pyatspi",
}
BUS_LAUNCHER_PLACES = ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")


class Missing(Exception):
    """Something this check needs is not installed."""


def find_command(name, places=()):
    found = shutil.which(name) or next((p for p in places if os.access(p, os.X_OK)), None)
    if not found:
        raise Missing("%s not found: install the package %s" % (name, PACKAGES[name]))
    return found


def read_line(stream, deadline, what):
    """One line from a pipe, waiting no later than `deadline` (a monotonic time)."""
    line = b""
    while not line.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([stream], [], [], left)[0]:
            raise TimeoutError("no answer from %s in time" % what)
        chunk = os.read(stream.fileno(), 1)
        if not chunk:
            raise RuntimeError("%s ended before it answered" % what)
        line += chunk
    return line.decode().strip()


def signal_group(process, number):
    try:
        os.killpg(process.pid, number)
    except ProcessLookupError:
        pass


class Session:
    def __init__(self, client, server, seconds=20):
        self.client = client
        self.server = server
        self.seconds = seconds
        self.processes = []
        self.folder = tempfile.mkdtemp(prefix="velmora-atspi-")
        self.env = dict(os.environ)
        # The buses' sockets live in the session's own folder, gone when it closes.
        self.env["XDG_RUNTIME_DIR"] = self.folder

    def start(self, what, command, env=None, **options):
        process = subprocess.Popen(command, env=env or self.env, start_new_session=True, **options)
        self.processes.append((what, process))
        return process

    def deadline(self):
        return time.monotonic() + self.seconds

    def __enter__(self):
        try:
            self._start_display()
            self._start_buses()
            self.api = self._start_server()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def _start_display(self):
        xvfb = find_command("Xvfb")
        read_end, write_end = os.pipe()
        self.start("Xvfb", [xvfb, "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                   pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end, "rb", buffering=0) as stream:
            self.env["DISPLAY"] = ":" + read_line(stream, self.deadline(), "Xvfb")

    def _start_buses(self):
        daemon = find_command("dbus-daemon")
        bus = self.start("the session bus", [daemon, "--session", "--nofork", "--print-address=1"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = read_line(bus.stdout, self.deadline(), "dbus-daemon")
        self.env.pop("AT_SPI_BUS_ADDRESS", None)
        self.env["NO_AT_BRIDGE"] = "0"
        launcher = find_command("at-spi-bus-launcher", BUS_LAUNCHER_PLACES)
        self.start("the accessibility bus", [launcher, "--launch-immediately"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # This process reads the tree as a screen reader would: over the same buses.
        os.environ.update({k: self.env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR")})
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)

    def _start_server(self):
        server = self.start("the stand-in server",
                            [self.server, "--port", "0", "--db", os.path.join(self.folder, "server.sqlite"), "--quiet"],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        deadline = self.deadline()
        while True:
            line = read_line(server.stdout, deadline, "the stand-in server")
            if line.startswith("velmora-devserver listening on "):
                return line.rsplit(" ", 1)[1]

    def start_client(self, *arguments):
        env = dict(self.env)
        env.update({
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            "VELMORA_SERVER_URL": self.api,
            "VELMORA_CONFIG_DIR": os.path.join(self.folder, "client"),
            "XDG_CONFIG_HOME": os.path.join(self.folder, "config"),
        })
        return self.start("the client", [self.client, *arguments], env=env,
                          stdout=subprocess.DEVNULL, stderr=sys.stderr)

    def close(self):
        # Each was started as the leader of a group of its own: the group holds what it started.
        for what, process in reversed(self.processes):
            signal_group(process, signal.SIGTERM)
        for what, process in reversed(self.processes):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                signal_group(process, signal.SIGKILL)
                process.wait(timeout=5)
            for stream in (process.stdout, process.stderr):
                if stream:
                    stream.close()
        self.processes.clear()
        shutil.rmtree(self.folder, ignore_errors=True)
