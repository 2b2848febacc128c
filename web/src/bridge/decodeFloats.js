// The plug-in sends float arrays as standard Base64 over the little-endian
// bytes of 32-bit floats; a trailing partial float is dropped.
export function decodeFloats(text) {
  if (typeof text !== 'string' || text.length === 0) return null;
  let binary;
  try {
    binary = atob(text);
  } catch {
    return null;
  }
  const count = Math.floor(binary.length / 4);
  const bytes = new Uint8Array(count * 4);
  for (let i = 0; i < bytes.length; i++) bytes[i] = binary.charCodeAt(i);
  const view = new DataView(bytes.buffer);
  const floats = new Float32Array(count);
  for (let i = 0; i < count; i++) floats[i] = view.getFloat32(i * 4, true);
  return floats;
}

// Sets record[key] to decode text on its first read, once: at thirty events a
// second, arrays the page does not draw were decoded only to be thrown away,
// and the web view's collector let that garbage pile up while audio flowed.
export function lazyFloats(record, key, text, fallback = () => null) {
  let decoded;
  Object.defineProperty(record, key, {
    enumerable: true,
    get() {
      if (decoded === undefined) decoded = decodeFloats(text) ?? fallback();
      return decoded;
    },
  });
}
