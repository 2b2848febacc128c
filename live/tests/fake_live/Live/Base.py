"""Live.Base: Live's own error for edition limits and bad creation indices."""


class LimitationError(Exception):
    """Not a RuntimeError: Live raises it for limits and invalid indices."""
