import { afterEach, describe, expect, it, vi } from 'vitest';
import { decodeFloats, lazyFloats } from './decodeFloats.js';

// Base64 of little-endian float32 bytes, made the way the plug-in makes them.
function encode(values, extraBytes = []) {
  const view = new DataView(new ArrayBuffer(values.length * 4));
  values.forEach((v, i) => view.setFloat32(i * 4, v, true));
  const bytes = [...new Uint8Array(view.buffer), ...extraBytes];
  return btoa(String.fromCharCode(...bytes));
}

describe('decodeFloats', () => {
  it('reads little-endian 32-bit floats', () => {
    expect(decodeFloats('AACAPw==')).toEqual(new Float32Array([1])); // 00 00 80 3F
    const values = [0, -1.5, 0.25, 1e-7, -140, 3.4e38];
    expect([...decodeFloats(encode(values))]).toEqual(values.map(Math.fround));
  });

  it('keeps infinities and NaN as sent', () => {
    const decoded = decodeFloats(encode([Infinity, -Infinity, NaN]));
    expect(decoded[0]).toBe(Infinity);
    expect(decoded[1]).toBe(-Infinity);
    expect(decoded[2]).toBeNaN();
  });

  it.each([
    ['10 bytes', 10, 2],
    ['9 bytes', 9, 2],
    ['7 bytes', 7, 1],
    ['4 bytes', 4, 1],
    ['3 bytes', 3, 0],
    ['1 byte', 1, 0],
  ])('takes whole floats only from %s', (_, byteCount, floats) => {
    const bytes = Array.from({ length: byteCount }, (_, i) => i + 1);
    const decoded = decodeFloats(btoa(String.fromCharCode(...bytes)));
    expect(decoded).toBeInstanceOf(Float32Array);
    expect(decoded.length).toBe(floats);
  });

  it('decodes the whole floats before odd trailing bytes', () => {
    expect([...decodeFloats(encode([2, -3], [0xff, 0x01]))]).toEqual([2, -3]);
  });

  it.each([
    ['an empty text', ''],
    ['undefined', undefined],
    ['null', null],
    ['a number', 42],
    ['an array', ['AACAPw==']],
    ['text outside the alphabet', 'AA*CAPw=='],
    ['broken padding', 'AACAP==='],
  ])('answers null for %s', (_, input) => {
    expect(decodeFloats(input)).toBeNull();
  });
});

describe('lazyFloats', () => {
  afterEach(() => vi.restoreAllMocks());

  it('decodes nothing until read, then once, and falls back for what does not decode', () => {
    const atob = vi.spyOn(globalThis, 'atob');
    const record = {};
    lazyFloats(record, 'wave', encode([0.5, -1]));
    lazyFloats(record, 'scope', 42, () => new Float32Array(0));
    lazyFloats(record, 'ref', '');
    expect(atob).not.toHaveBeenCalled();
    expect(Object.keys(record)).toEqual(['wave', 'scope', 'ref']);
    expect([...record.wave]).toEqual([0.5, -1]);
    expect(record.wave).toBe(record.wave);
    expect(atob).toHaveBeenCalledTimes(1);
    expect(record.scope).toEqual(new Float32Array(0));
    expect(record.ref).toBeNull();
  });
});
