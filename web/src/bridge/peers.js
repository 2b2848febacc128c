// Peer records: the other instances of the plug-in, and this one as self.
import { isObject, list, num, str } from './read.js';

export const GREY = '#888888';
export const defaultSelf = Object.freeze({ id: 0, name: 'Tessiva', colour: GREY });

// Null for an entry without a string name: such entries are dropped.
export function normalisePeer(raw) {
  if (!isObject(raw) || typeof raw.name !== 'string') return null;
  return { id: num(raw.id), name: raw.name, colour: str(raw.colour, GREY) };
}

export function normalisePeerList(raw) {
  return list(raw).map(normalisePeer).filter((peer) => peer !== null);
}

// The answer of tessivaGetPeers, tessivaSetName and tessivaSetReference.
export function normalisePeers(raw) {
  if (!isObject(raw)) return null;
  return {
    self: normalisePeer(raw.self) ?? { ...defaultSelf },
    peers: normalisePeerList(raw.peers),
    refPeer: str(raw.refPeer),
  };
}
