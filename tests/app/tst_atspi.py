#!/usr/bin/env python3
"""The client as a screen reader meets it, read over AT-SPI on a virtual X display: every push
button on the screen has a name and a press action, every text entry (the password included)
has a name, what a panel covers is out of reach, and a press through the bus does what a tap
does (a login through the bus reaches the dashboard, the settings' back button goes back).

Usage: tst_atspi.py <velmora> <velmora-devserver>"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_session import Missing, Session  # noqa: E402

SECONDS = 25  # for one step: the client's start, a screen to appear
EMAIL, PASSWORD = "residente@velmora.test", "velmora1"


def import_pyatspi():
    try:
        import pyatspi
        return pyatspi
    except ImportError:
        raise Missing("the python module pyatspi is missing: install the package python3-pyatspi")


class Reader:
    """Reads one application's tree the way a screen reader does."""

    def __init__(self, pyatspi, app):
        self.at = pyatspi
        self.app = app

    def showing(self, node):
        state = node.getState()
        return state.contains(self.at.STATE_SHOWING) and state.contains(self.at.STATE_VISIBLE)

    def nodes(self):
        """Every showing node of the window, depth first."""
        found, stack = [], [self.app]
        while stack:
            node = stack.pop()
            for index in reversed(range(node.childCount)):
                child = node.getChildAtIndex(index)
                if child is not None and self.showing(child):
                    found.append(child)
                    stack.append(child)
        return found

    def actions(self, node):
        try:
            action = node.queryAction()
        except NotImplementedError:
            return []
        return [action.getName(i).lower() for i in range(action.nActions)]

    def is_entry(self, node):
        return node.getRole() in (self.at.ROLE_ENTRY, self.at.ROLE_PASSWORD_TEXT) or (
            node.getRole() == self.at.ROLE_TEXT and node.getState().contains(self.at.STATE_EDITABLE))

    def faults(self, screen):
        faults = []
        for node in self.nodes():
            what = "%s on %s" % (node.getRoleName(), screen)
            if node.getRole() == self.at.ROLE_PUSH_BUTTON:
                if not node.name.strip():
                    faults.append("a %s has no name" % what)
                if not {"press", "click"} & set(self.actions(node)):
                    faults.append("the %s \"%s\" has no press action" % (what, node.name))
            elif self.is_entry(node) and not node.name.strip():
                faults.append("a %s has no name (description \"%s\")" % (what, node.description))
        return faults

    def find(self, name, role=None):
        for node in self.nodes():
            if node.name == name and (role is None or node.getRole() == role):
                return node
        return None

    def wait_for(self, name, role=None, seconds=SECONDS):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            node = self.find(name, role)
            if node is not None:
                return node
            time.sleep(0.2)
        raise AssertionError("\"%s\" did not appear on the bus within %d s" % (name, seconds))

    def wait_gone(self, name, seconds=SECONDS):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self.find(name) is None:
                return
            time.sleep(0.2)
        raise AssertionError("\"%s\" is still on the bus after %d s" % (name, seconds))

    def press(self, name, role=None):
        node = self.wait_for(name, role if role is not None else self.at.ROLE_PUSH_BUTTON)
        action = node.queryAction()
        names = [action.getName(i).lower() for i in range(action.nActions)]
        action.doAction(names.index("press") if "press" in names else names.index("click"))

    def type_into(self, name, text):
        """Focuses the entry through the bus and types into it on the keyboard, as a reader's
        user does (Qt Quick's entries take no text over the bus)."""
        node = self.wait_for(name)
        box = node.queryComponent().getExtents(self.at.DESKTOP_COORDS)
        # Without a window manager the keyboard goes to the window under the pointer.
        self.at.Registry.generateMouseEvent(box.x + box.width // 2, box.y + box.height // 2, self.at.MOUSE_ABS)
        node.queryComponent().grabFocus()
        deadline = time.monotonic() + SECONDS
        while not node.getState().contains(self.at.STATE_FOCUSED):
            if time.monotonic() > deadline:
                raise AssertionError("the entry \"%s\" took no focus through the bus" % name)
            time.sleep(0.1)
        self.at.Registry.generateKeyboardEvent(0, text, self.at.KEY_STRING)
        return node


def find_app(pyatspi, seconds=SECONDS):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            if app is not None and app.name == "velmora":
                # Read every state and name afresh from the client, not from what earlier events left.
                from gi.repository import Atspi
                app.set_cache_mask(Atspi.Cache.NONE)
                return app
        time.sleep(0.2)
    raise AssertionError("the client never appeared on the accessibility bus")


def check(reader):
    at = reader.at
    faults = []
    reader.wait_for("Iniciar sesión", at.ROLE_PUSH_BUTTON)
    faults += reader.faults("the login")
    password = reader.find("Contraseña", at.ROLE_PASSWORD_TEXT)
    if password is None:
        faults.append("the login's password field is not a named password entry")

    # Logging in through the bus, as a reader's user does.
    reader.type_into("Correo electrónico", EMAIL)
    reader.type_into("Contraseña", PASSWORD)
    reader.press("Iniciar sesión")
    reader.wait_for("Accesos")
    reader.wait_gone("Iniciar sesión")
    faults += reader.faults("the dashboard")

    # The settings: what an opaque panel covers is out of reach; the back button goes back.
    reader.press("Opciones")
    reader.press("Configuración", at.ROLE_MENU_ITEM)
    reader.wait_for("Editar mi perfil", at.ROLE_PUSH_BUTTON)
    faults += reader.faults("the settings")
    reader.press("Mi código de acceso")
    reader.wait_for("Cerrar", at.ROLE_PUSH_BUTTON)
    reader.wait_gone("Editar mi perfil")
    reader.press("Cerrar")
    reader.wait_for("Editar mi perfil", at.ROLE_PUSH_BUTTON)
    reader.press("Regresar")
    reader.wait_for("Accesos")
    reader.wait_gone("Editar mi perfil")
    return faults


def main(client, server):
    try:
        with Session(client, server, SECONDS) as session:
            session.start_client()
            pyatspi = import_pyatspi()
            faults = check(Reader(pyatspi, find_app(pyatspi)))
    except Missing as missing:
        print("FAIL: %s" % missing)
        return 2
    except (AssertionError, TimeoutError, RuntimeError, NotImplementedError) as failure:
        print("FAIL: %s" % (str(failure) or repr(failure)))
        return 1
    for fault in faults:
        print("FAIL: %s" % fault)
    if not faults:
        print("PASS: every button named and pressable, every entry named, over AT-SPI")
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
