# ---------------------------------------------------------------------------
# Shared conventions: Live's properties and values
# ---------------------------------------------------------------------------

def _prop(obj, name, default):
    """A property, or the default when reading it raises anything (Live raises
    a runtime error for a property an object lacks, such as the master's mute)."""
    try:
        return getattr(obj, name)
    except Exception:
        return default


def _device_key(device):
    return _prop(device, "_live_ptr", None)


def _finite_or_none(number):
    if number is None or math.isnan(number) or math.isinf(number):
        return None
    return number


def _volume_db(parameter):
    try:
        text = parameter.str_for_value(parameter.value).replace("dB", "").strip()
        if "inf" in text:
            return -70.0
        return _finite_or_none(round(float(text), 1))
    except Exception:
        return None


def _colour_hex(value):
    try:
        return "#%06x" % (int(value) & 0xFFFFFF)
    except Exception:
        return "#888888"


def _plain(value):
    """A value fit for the reply: Live's enumerations become integers."""
    if value is None or isinstance(value, (bool, str, float)):
        return value
    try:
        return int(value)
    except Exception:
        return str(value)


def _live_version():
    try:
        application = Live.Application.get_application()
        return "%d.%d.%d" % (application.get_major_version(), application.get_minor_version(),
                             application.get_bugfix_version())
    except Exception:
        return ""


def _meter(track, name):
    try:
        return _finite_or_none(float(getattr(track, name)))
    except Exception:
        return None


def _rounded(parameter, places):
    try:
        return _finite_or_none(round(float(parameter.value), places))
    except Exception:
        return None


def _write_all(writes, then=None):
    """Writes each (object, member, value) in order, value given or, as a
    function, found at its turn (after the writes before it), then runs then.
    When Live refuses a write or then fails, what was written is put back and
    Live's refusal raised, so a command that fails leaves the set as it was."""
    done = []
    try:
        for obj, member, value in writes:
            if callable(value):
                value = value()
            old = getattr(obj, member)
            setattr(obj, member, value)
            done.append((obj, member, old))
        if then is not None:
            then()
    except Exception:
        for obj, member, old in reversed(done):
            try:
                setattr(obj, member, old)
            except Exception:
                pass
        raise
