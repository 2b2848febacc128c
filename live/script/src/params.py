# ---------------------------------------------------------------------------
# Shared conventions: reading params
#
# Params come from outside: every flag and number is checked here, so the
# text "false" is false, NaN and infinities are refused, and an index is a
# whole number. null counts as missing.
# ---------------------------------------------------------------------------

_TRUE_TEXTS = ("true", "yes", "on", "1")
_FALSE_TEXTS = ("false", "no", "off", "0", "")


def _to_float(value, what):
    """A finite number from a number or a text holding one; never a flag
    (true would read as 1)."""
    if isinstance(value, bool):
        raise ValueError("%s must be a number, not %s" % (what, json.dumps(value)))
    number = float(value)  # fails with the conversion's own text
    if math.isnan(number) or math.isinf(number):
        raise ValueError("%s must be a finite number, not %s" % (what, value))
    return number


def _to_int(value, what):
    """A whole number from a number or a text holding one; never a flag."""
    if isinstance(value, bool):
        raise ValueError("%s must be a whole number, not %s" % (what, json.dumps(value)))
    if isinstance(value, int):
        return int(value)
    if isinstance(value, str):
        try:
            return int(value.strip())
        except ValueError:
            pass
    number = _to_float(value, what)
    if number != math.floor(number):
        raise ValueError("%s must be a whole number, not %s" % (what, value))
    return int(number)


def _to_flag(value, what):
    if value is None:
        return False
    if isinstance(value, bool):
        return value
    if isinstance(value, (int, float)):
        if math.isnan(value):
            raise ValueError("%s must be true or false, not %s" % (what, value))
        return value != 0
    if isinstance(value, str):
        text = value.strip().lower()
        if text in _TRUE_TEXTS:
            return True
        if text in _FALSE_TEXTS:
            return False
    raise ValueError("%s must be true or false, not %s" % (what, json.dumps(value)))


def _index_value(value, what):
    """An index: a whole number, never a flag (true would address index 1)."""
    if isinstance(value, bool):
        raise ValueError("%s must be an index, not %s" % (what, json.dumps(value)))
    return _to_int(value, what)


def _checked_index(items, index, message):
    """items[index] for an index within items; else a LookupError with message
    (a text, or a function giving it, so a name is read only on failure).
    Python's negative indices would quietly count from the end."""
    if not 0 <= index < len(items):
        raise LookupError(message() if callable(message) else message)
    return items[index]


def _index_arg(params, key, default):
    value = params.get(key)
    return default if value is None else _index_value(value, key)


def _int_arg(params, key, default):
    value = params.get(key)
    return default if value is None else _to_int(value, key)


def _float_arg(params, key, default):
    value = params.get(key)
    return default if value is None else _to_float(value, key)


def _flag_arg(params, key, default):
    value = params.get(key)
    return default if value is None else _to_flag(value, key)


def _text_arg(params, key, default):
    value = params.get(key)
    return default if value is None else str(value)


def _file_path_arg(params, key):
    """A file a command opens in Live: the absolute path of an existing
    regular file (links resolved), so no relative or odd path reaches Live."""
    path = params.get(key)
    if not isinstance(path, str) or not path.strip():
        raise ValueError("%s must be the path of a file" % key)
    if not os.path.isabs(path):
        raise ValueError("%s must be an absolute path, not %s" % (key, path))
    real = os.path.realpath(path)
    if not os.path.isfile(real):
        raise ValueError("%s is not an existing file: %s" % (key, path))
    return real


def _required(params, key):
    """A key the command cannot do without; missing fails with its name."""
    value = params.get(key)
    if value is None:
        raise KeyError(key)
    return value


def _clamp(value, low, high):
    return max(low, min(high, value))


def _error_text(error):
    """The plain message of an error, as the reply carries it."""
    if isinstance(error, KeyError) and error.args:
        return str(error.args[0])
    text = str(error)
    return text if text else type(error).__name__
