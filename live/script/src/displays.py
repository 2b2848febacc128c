# ---------------------------------------------------------------------------
# Shared conventions: numbers in Live's display texts
# ---------------------------------------------------------------------------

_NUMBER_CHARACTERS = "0123456789.-"


def _number_in(text):
    """The number a display text shows, in a unit that compares: kHz as Hz,
    seconds as milliseconds, pans signed (L below zero). None when the text
    shows no number."""
    reading = _reading(text)
    return None if reading is None else reading[0]


def _pan_reading(text):
    """(number, step) of a pan display ("25L", "C", "10R"), or None."""
    if text == "c":
        return 0.0, 1.0
    if len(text) > 1 and text[-1] in "lr":
        try:
            amount = float(text[:-1].strip())
        except ValueError:
            return None
        return (-amount if text[-1] == "l" else amount), 1.0
    return None


def _reading(text):
    """(number, step) of a display text: the number as _number_in reads it
    and the resolution it is shown with (0.1 for "-50.0 dB", 10 for
    "1.20 kHz"); None when the text shows no number."""
    try:
        text = str(text).strip().lower()
    except Exception:
        return None
    pan = _pan_reading(text)
    if pan is not None:
        return pan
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
    decimals = len(run) - run.index(".") - 1 if "." in run else 0
    step = 10.0 ** -decimals
    unit = text[text.index(run) + len(run):].strip()
    if unit.startswith("k") or unit in ("s", "sec") or unit.startswith("s ") or \
            unit.startswith("sec "):
        number *= 1000.0
        step *= 1000.0
    return number, step


def _display_number(parameter, value):
    try:
        return _number_in(parameter.str_for_value(value))
    except Exception:
        return None


def _not_following(name):
    return ValueError("%s does not rise or fall with its value; give value instead" % name)


def _end_that_reads(parameter, end, inward):
    """(value, its display number) nearest end that shows a number: an end
    that reads "-inf dB" or "Off" is stepped into by decades, then the edge
    where the number starts is found by bisection (a decade can leap from
    -inf to -42 dB). (end, None) when nothing near it reads."""
    number = _display_number(parameter, end)
    if number is not None:
        return end, number
    outside = end
    for k in range(1, 12):
        inside = end + inward * 10.0 ** (k - 12)
        number = _display_number(parameter, inside)
        if number is None:
            outside = inside
            continue
        for _ in range(48):
            mid = (outside + inside) / 2.0
            if mid in (outside, inside):
                break
            mid_number = _display_number(parameter, mid)
            if mid_number is None:
                outside = mid
            else:
                inside, number = mid, mid_number
        return inside, number
    return end, None


def _value_for_display(parameter, target):
    """The raw value whose display reads target, for displays that rise or fall
    with the value (frequencies, Q, times, percent, pans). A display that
    does neither, so that no value reads the target, is refused."""
    name = _prop(parameter, "name", "")
    minimum, maximum = float(parameter.min), float(parameter.max)
    span = maximum - minimum
    texts = []
    for fraction in (0.0, 0.37, 0.71, 1.0):
        texts.append(parameter.str_for_value(minimum + span * fraction))
    if len(set(texts)) == 1:
        raise ValueError("DISPLAY_LAGS: %s shows the same text for every value until it is set"
                         % name)
    lo, d_lo = _end_that_reads(parameter, minimum, span)
    hi, d_hi = _end_that_reads(parameter, maximum, -span)
    if d_lo is None or d_hi is None:
        raise ValueError("%s shows no number to aim at; give value instead" % name)
    rising = d_hi >= d_lo
    sampled = [d_lo] + [n for n in (_number_in(t) for t in texts[1:3]) if n is not None] + [d_hi]
    if any((b < a) if rising else (b > a) for a, b in zip(sampled, sampled[1:])):
        raise _not_following(name)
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
        value = _middle_of_step(parameter, hi, maximum)
    else:
        value = _middle_of_step(parameter, lo, minimum)
    reading = _reading(parameter.str_for_value(value))
    if reading is None or abs(reading[0] - target) > reading[1] * (1.0 + 1e-6) + tolerance:
        raise _not_following(name)
    return value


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
