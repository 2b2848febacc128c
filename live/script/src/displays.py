# ---------------------------------------------------------------------------
# Shared conventions: numbers in Live's display texts
# ---------------------------------------------------------------------------

_NUMBER_CHARACTERS = "0123456789.-"


def _number_in(text):
    """The number a display text shows, in a unit that compares: kHz as Hz,
    seconds as milliseconds. None when the text shows no number."""
    try:
        text = str(text).strip().lower()
    except Exception:
        return None
    start = 0
    while start < len(text) and text[start] not in _NUMBER_CHARACTERS:
        start += 1
    end = start
    while end < len(text) and text[end] in _NUMBER_CHARACTERS:
        end += 1
    run = text[start:end]
    if not run or run in ("-", "."):
        return None
    try:
        number = float(run)
    except ValueError:
        return None
    unit = text[text.index(run) + len(run):].strip()
    if unit.startswith("k"):
        number *= 1000.0
    elif unit in ("s", "sec") or unit.startswith("s ") or unit.startswith("sec "):
        number *= 1000.0
    return number


def _display_number(parameter, value):
    try:
        return _number_in(parameter.str_for_value(value))
    except Exception:
        return None


def _value_for_display(parameter, target):
    """The raw value whose display reads target, for displays that rise or fall
    with the value (frequencies, Q, times, percent)."""
    name = _prop(parameter, "name", "")
    minimum, maximum = float(parameter.min), float(parameter.max)
    span = maximum - minimum
    texts = set()
    for fraction in (0.0, 0.37, 0.71, 1.0):
        texts.add(parameter.str_for_value(minimum + span * fraction))
    if len(texts) == 1:
        raise ValueError("DISPLAY_LAGS: %s shows the same text for every value until it is set"
                         % name)
    lo, hi = minimum, maximum
    d_lo = _display_number(parameter, lo)
    d_hi = _display_number(parameter, hi)
    for k in range(1, 12):  # step into an end that reads "-inf dB" or "Off"
        if d_lo is not None:
            break
        lo = minimum + span * 10.0 ** (k - 12)
        d_lo = _display_number(parameter, lo)
    for k in range(1, 12):
        if d_hi is not None:
            break
        hi = maximum - span * 10.0 ** (k - 12)
        d_hi = _display_number(parameter, hi)
    if d_lo is None or d_hi is None:
        raise ValueError("%s shows no number to aim at; give value instead" % name)
    rising = d_hi >= d_lo
    if (target >= d_hi) == rising:
        return hi
    if (target <= d_lo) == rising:
        return lo
    # "16.33 kHz" reads as 16329.999999999998: a display equal to the target
    # but for the last bits of its arithmetic counts as reading it.
    tolerance = 1e-9 * max(1.0, abs(target))
    for _ in range(48):
        mid = (lo + hi) / 2.0
        d = _display_number(parameter, mid)
        if d is None:
            break
        if (d < target - tolerance) == rising:
            lo = mid
        else:
            hi = mid
    # The bracket closes on the edge where the rounded display turns to the
    # target: aim inside that display step, not at its edge.
    if rising:
        return _middle_of_step(parameter, hi, maximum)
    return _middle_of_step(parameter, lo, minimum)


def _middle_of_step(parameter, edge, far):
    """The middle of the run of values, from edge towards far, whose display
    reads as edge does. Live keeps values in single precision: a value at the
    very edge of a display step can land on the step before once stored."""
    text = parameter.str_for_value(edge)
    inside, outside = edge, far
    if parameter.str_for_value(far) == text:
        inside = far
    else:
        for _ in range(40):
            mid = (inside + outside) / 2.0
            if parameter.str_for_value(mid) == text:
                inside = mid
            else:
                outside = mid
    return (edge + inside) / 2.0


def _value_for_db(parameter, target):
    """The raw value of a fader, send or other dB control that reads target dB.
    Displays are rounded, so the top of the bracket is the one that reads it;
    the answer lies inside that display step."""
    lo, hi = float(parameter.min), float(parameter.max)
    for _ in range(40):
        mid = (lo + hi) / 2.0
        try:
            text = parameter.str_for_value(mid).replace("dB", "").strip()
            db = -120.0 if (text == "" or "-inf" in text) else float(text)
        except Exception:
            # A display that cannot be read sets nothing: the bracket's top
            # would be a silent +6 dB.
            raise ValueError("%s shows no decibels to aim at; give value instead"
                             % _prop(parameter, "name", "The control"))
        if db < target:
            lo = mid
        else:
            hi = mid
    return _middle_of_step(parameter, hi, float(parameter.max))
