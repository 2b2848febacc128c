"""What every fake Live object shares: the main-thread guard, identity, read-only
vectors, version switches and the undo journal of the open set.

Live's object model may only be used on Live's main thread. The fake does not
refuse other threads (Live would not either, it would corrupt itself); it
records each such access as a violation, which the tests then fail on.
"""

import itertools
import threading
import traceback


class Settings(object):
    """Switches a fixture sets for the Live being imitated."""

    def __init__(self):
        self.version = (12, 1, 10)
        self.pointers = True           # objects expose _live_ptr
        self.note_extras = True        # MidiNoteSpecification takes probability and friends
        # Live shows a script no envelopes on arrangement clips; a fixture may
        # show them to test what the script does when a Live does.
        self.arrangement_envelopes_shown = False

    def at_least(self, version):
        return self.version >= tuple(version)


settings = Settings()

_main_ident = None
_violations = []
_violations_lock = threading.Lock()
_pointers = itertools.count(0x7F3A10000000, 0x40)
document = None  # the open set's Song, which keeps the undo journal
calls = 0  # every use of Live's objects on the main thread: what a command costs Live


def set_main_thread():
    """The calling thread plays Live's main thread from now on."""
    global _main_ident
    _main_ident = threading.get_ident()


def clear_main_thread():
    global _main_ident
    _main_ident = None


def reset(version=(12, 1, 10), pointers=True, note_extras=True,
          arrangement_envelopes_shown=False):
    """A fresh Live: called by the host before it builds a set."""
    global document, calls
    settings.version = tuple(version)
    settings.pointers = pointers
    settings.note_extras = note_extras
    settings.arrangement_envelopes_shown = arrangement_envelopes_shown
    calls = 0
    document = None
    with _violations_lock:
        del _violations[:]


def violations():
    with _violations_lock:
        return list(_violations)


def check_thread(obj, member):
    global calls
    if _main_ident is None or threading.get_ident() == _main_ident:
        calls += 1
        return
    stack = "".join(traceback.format_stack(limit=8)[:-2])
    with _violations_lock:
        _violations.append({
            "thread": threading.current_thread().name,
            "object": type(obj).__name__,
            "member": member,
            "stack": stack,
        })


def new_pointer():
    return next(_pointers)


class LiveObject(object):
    """Base of every object of Live's model.

    Public members are guarded; names starting with an underscore are the
    fake's own state (except _live_ptr, which is Live's)."""

    def __init__(self):
        object.__setattr__(self, "_ptr", new_pointer())
        object.__setattr__(self, "_deleted", False)

    def __getattribute__(self, name):
        if name[0] != "_" or name == "_live_ptr":
            check_thread(self, name)
            if object.__getattribute__(self, "_deleted"):
                raise RuntimeError("Object has been deleted")
        return object.__getattribute__(self, name)

    def __setattr__(self, name, value):
        if name[0] != "_":
            check_thread(self, name)
            if object.__getattribute__(self, "_deleted"):
                raise RuntimeError("Object has been deleted")
        object.__setattr__(self, name, value)

    @property
    def _live_ptr(self):
        if not settings.pointers:
            raise AttributeError("'%s' object has no attribute '_live_ptr'" % type(self).__name__)
        return self._ptr

    # A kept wrapper of a deleted object compares equal to None.
    def __eq__(self, other):
        check_thread(self, "__eq__")
        if other is None:
            return self._deleted
        if isinstance(other, LiveObject):
            return self._ptr == other._ptr
        return NotImplemented

    def __ne__(self, other):
        result = self.__eq__(other)
        return result if result is NotImplemented else not result

    def __hash__(self):
        return hash(self._ptr)

    def _delete(self):
        object.__setattr__(self, "_deleted", True)

    def _restore(self):
        object.__setattr__(self, "_deleted", False)


class Vector(object):
    """Live's read-only list: len, iteration, in, bool, [int] (negative
    indices count from the end) and [slice]."""

    def __init__(self, items):
        self._items = list(items)

    def _check(self, member):
        check_thread(self, member)

    def __len__(self):
        self._check("__len__")
        return len(self._items)

    def __iter__(self):
        self._check("__iter__")
        return iter(list(self._items))

    def __contains__(self, item):
        self._check("__contains__")
        return any(item == x for x in self._items)

    def __bool__(self):
        self._check("__bool__")
        return bool(self._items)

    def __getitem__(self, index):
        self._check("__getitem__")
        if isinstance(index, slice):
            return self._items[index]
        return self._items[index]

    def append(self, item):
        pass  # does not change the set

    def extend(self, items):
        pass


def member_since(version, prop):
    """A member that Lives older than version lack (AttributeError there)."""

    def get(self):
        if not settings.at_least(version):
            raise AttributeError("'%s' object has no attribute (needs Live %s)"
                                 % (type(self).__name__, ".".join(map(str, version))))
        return prop.__get__(self, type(self))

    def put(self, value):
        if not settings.at_least(version):
            raise AttributeError("'%s' object has no attribute (needs Live %s)"
                                 % (type(self).__name__, ".".join(map(str, version))))
        prop.__set__(self, value)

    return property(get, put if prop.fset is not None else None)


class _MethodSince(object):
    """Missing on access, from an object or from its class alike, in Lives
    older than version (Live's classes lack the method there too)."""

    def __init__(self, version, name):
        self.version = version
        self.name = name

    def __get__(self, obj, owner):
        if not settings.at_least(self.version):
            raise AttributeError("'%s' object has no attribute '%s'" % (owner.__name__, self.name))
        return getattr(owner if obj is None else obj, "_" + self.name)


def method_since(version, name):
    """A method that Lives older than version lack: missing on access."""
    return _MethodSince(version, name)


def changed(text, undo, redo):
    """A change to the set, for its undo history."""
    if document is not None:
        document._record_change(text, undo, redo)


def copied(obj, memo):
    """A deep copy of obj with new identities throughout, as Live's duplicates
    are; what memo maps is shared (or dropped), not copied."""
    import copy
    # Taken before the copy: deepcopy adds every copy it makes to memo.
    shared = set(id(v) for v in memo.values() if v is not None)
    made = copy.deepcopy(obj, memo)
    stack, seen = [made], shared
    while stack:
        item = stack.pop()
        if id(item) in seen:
            continue
        seen.add(id(item))
        if isinstance(item, LiveObject):
            object.__setattr__(item, "_ptr", new_pointer())
            object.__setattr__(item, "_deleted", False)
        for value in list(vars(item).values()):
            if isinstance(value, LiveObject):
                stack.append(value)
            elif isinstance(value, (list, tuple)):
                stack.extend(v for v in value if isinstance(v, LiveObject))
            elif isinstance(value, dict):
                stack.extend(v for v in value.values() if isinstance(v, LiveObject))
    return made


def parameter_moved(parameter, value):
    """A parameter's value changed: the song records it while it records."""
    moved = getattr(document, "_parameter_moved", None)
    if moved is not None:
        moved(parameter, value)


def change_list(owner, attr, after, text, adopt=None):
    """Replaces the list owner.<attr> as one undoable change: what leaves it
    is deleted (kept wrappers then equal None), what is in it lives again."""
    before = list(getattr(owner, attr))

    def apply(items, other):
        object.__setattr__(owner, attr, list(items))
        if adopt is not None:
            adopt(items)
        for item in other:
            if item not in items:
                item._delete()
        for item in items:
            item._restore()

    apply(after, before)
    changed(text, lambda: apply(before, after), lambda: apply(after, before))


def settable(attr, convert=None, check=None):
    """A read-write property kept in self._<attr>, recorded in the undo journal.
    check(self) raises when the member does not apply to this object."""
    key = "_" + attr

    def get(self):
        if check is not None:
            check(self, attr)
        return getattr(self, key)

    def put(self, value):
        if check is not None:
            check(self, attr)
        if convert is not None:
            value = convert(value)
        old = getattr(self, key)
        if old == value:
            return
        object.__setattr__(self, key, value)
        changed("%s.%s" % (type(self).__name__, attr),
                lambda: object.__setattr__(self, key, old),
                lambda: object.__setattr__(self, key, value))

    return property(get, put)


def readonly(attr, check=None):
    key = "_" + attr

    def get(self):
        if check is not None:
            check(self, attr)
        return getattr(self, key)

    return property(get)


def as_bool(value):
    if not isinstance(value, (bool, int, float)):
        raise TypeError("Python argument types did not match C++ signature: expected bool, got %s"
                        % type(value).__name__)
    return bool(value)


def as_float(value):
    if not isinstance(value, (int, float)):
        raise TypeError("Python argument types did not match C++ signature: expected float, got %s"
                        % type(value).__name__)
    return float(value)


def as_int(value):
    if not isinstance(value, int):
        raise TypeError("Python argument types did not match C++ signature: expected int, got %s"
                        % type(value).__name__)
    return int(value)


def as_text(value):
    if not isinstance(value, str):
        raise TypeError("Python argument types did not match C++ signature: expected str, got %s"
                        % type(value).__name__)
    return value


# Live's limits on values a script sets (a value outside them is refused).
def ranged(convert, low, high, what):
    def check(value):
        value = convert(value)
        if not low <= value <= high:
            raise ValueError("%s out of range (%s..%s)" % (what, low, high))
        return value
    return check


def as_colour(value):
    """An RGB colour 0x000000..0xFFFFFF (Live takes the nearest palette colour)."""
    return ranged(as_int, 0, 0xFFFFFF, "Color")(value)


as_colour_index = ranged(as_int, 0, 69, "Color index")  # Live's palette of 70
as_numerator = ranged(as_int, 1, 99, "Signature numerator")


def as_denominator(value):
    value = ranged(as_int, 1, 16, "Signature denominator")(value)
    if value & (value - 1):
        raise ValueError("Signature denominator must be a power of two")
    return value
