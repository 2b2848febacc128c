// Typed reads with defaults for the loose records the plug-in sends.

export function isObject(value) {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

export function num(value, fallback = 0) {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

export function bool(value) {
  return value === true;
}

export function str(value, fallback = '') {
  return typeof value === 'string' ? value : fallback;
}

export function list(value) {
  return Array.isArray(value) ? value : [];
}
