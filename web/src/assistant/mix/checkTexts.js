// The sentences the model reads from the part checks, the collisions and the
// mix check. Numbers come in already rounded.

export const mudText = {
  muddy: (excess, at) => `Muddy: the low mids sit ${excess} dB over their neighbours, most at ${at}. Solo that band in Plexarium to hear it, then a 2-3 dB bell cut there (Q about 1.5), or a high-pass if the part needs no low end.`,
  full: (excess, at) => `A little full around ${at} (+${excess} dB); fine alone, watch it when other parts stack there.`,
  clear: 'Clear in the low mids.',
};

export const harshText = {
  spiky: (crest, forward) => `Upper mids spike in the attacks (crest ${crest} dB, ${forward} dB over the mids): tame the transients (a fast compressor or a transient shaper), not an EQ cut.`,
  steady: (forward) => `Upper mids are steady and forward (${forward} dB over the mids): tonal harshness, a bell cut around 3-5 kHz or a dynamic EQ.`,
};

export const phaseText = {
  betweenPhrases: (under) => `Read between phrases (momentary ${under} dB under short-term): that is the tails, reverb and ping-pong echoes, not the part. Read it again while it plays before changing anything.`,
  outOfPhase: 'Out of phase: L and R cancel in mono. Check polarity, a stereo widener or a mis-aligned double.',
  veryWide: 'Very wide: it will thin out in mono. Narrow it or keep it off the centre parts.',
  monoSafe: 'Mono-safe.',
};

export const lowWidthText = {
  wide: 'The low end is off-centre or wide: mono it below about 120 Hz (Utility Bass Mono) so it hits the same in every system.',
  centred: 'Low end centred.',
};

export const depthMove = {
  back: 'Push it back: high-cut around 6-9 kHz, more of the reverb send (pre-delay short), soften the attack (slower transient or a gentle compressor), widen it a little, a dB or two quieter.',
  front: 'Bring it forward: keep or lift the 3-8 kHz presence and air, dry it (less send, or a short pre-delayed room), keep the transients (faster attack off, or a transient shaper), narrow it toward the centre.',
};
export const depthCueText = {
  attack: (crest) => `${crest} dB crest`,
  width: (percent) => `${percent}%`,
  air: (air) => `${air} dB above 6 kHz`,
};

export const widthText = {
  lowNotMono: (under, bands) => `Not mono in the low end: the side is only ${under} dB under the mid in the ${bands.join(' and ')}. Mono it below about 100-120 Hz (Utility Bass Mono) and keep the width above, where it can be heard: a fully mono bass loses its upper width too.`,
  sideOverMid: (bands, loss) => `Side at or over mid in the ${bands.join(', ')}: ${bands.length > 1 ? 'those bands thin' : 'that band thins'} out in mono (up to ${loss} dB). Narrow it there (a mid/side EQ, less widener) and check in mono.`,
  outOfPhase: (bands, lowest) => `Out of phase in the ${bands.join(', ')} (correlation ${lowest}): it cancels there in mono. A widener, a mis-aligned double or a flipped side.`,
};

export const infrasonicText = (excess) => `Energy under 30 Hz about as strong as 40-63 Hz (${excess} dB): little of it is heard and it eats the limiter. A gentle high-pass at 20-25 Hz, 12 dB/oct on a kick or bass (steeper cuts smear the transient), and check the sub's tuning and distortion first.`;

export const fixText = {
  duck: (short, sustained, range) => `${short} is short and ${sustained} sustained in ${range}: duck ${sustained} from ${short} (a sidechain keyed from ${short}, fast attack, release with the groove, a few dB) so it gives way only on the hits. An EQ cut would thin ${sustained} all the time to fix a moment.`,
  duckHero: (hero, short) => ` ${hero} is the hero: duck it lightly, or cut ${short} instead.`,
  timing: (range, lead, other) => `Both hit in ${range}: ${lead} and ${other} share the transient. Let one own it: shorten or tune ${other}, move it off the hit (a few ms, or another step), or cut ${other} there.`,
  mirror: (range, lead, other) => `Both sustain in ${range}: mirror-EQ them, a 2-3 dB bell cut on ${other} where ${lead} peaks and, if it needs it, a small lift on ${lead} there; or pan them apart.`,
  mirrorHero: (hero) => ` ${hero} is the hero and keeps the space.`,
};

export const clashText = {
  lowEnd: (names) => `${names} share the low end: let the kick own its punch (around 50-80 Hz) and the bass the body, or sidechain the bass to the kick (fast, 2-4 dB).`,
  mud: (names, lo, hi) => `Mud zone: ${names} both hold ${lo}-${hi}. Cut 2-3 dB there on the one that matters less (pads, guitars, keys before vocals and bass), or high-pass it higher.`,
  mids: (names, lo, hi) => `${names} mask each other in the mids (${lo}-${hi}): pan them apart, or a bell cut on the supporting part where the lead is strongest.`,
  presence: (names, lo, hi) => `Presence clash (${lo}-${hi}): ${names} fight for the same bite. A dynamic EQ dip on the supporting part keyed from the lead, or pan them apart.`,
  air: (names, lo, hi) => `${names} share the air (${lo}-${hi}): shelf the highs down on the one that should sit behind.`,
};

export const stackText = (names) => `${names.length} tracks put their weight in 200-400 Hz (${names.join(', ')}). Pick the one or two that own it (bass, the main chord part) and cut or high-pass the rest there; 2 dB each across three parts clears more than 6 dB on one.`;

export const cancelText = (group, deficit, band, names) => `${group} has ${deficit} dB less ${band} than ${names.join(' and ')} add up to: they cancel there (a kick against a sub out of phase, a flipped layer, a parallel path with a different filter). Line the sub up with the kick (random phase off on the sub's oscillator, retrigger on), try a polarity flip on one (Utility Invert), and confirm with mix_contribution. EQ cannot fix it.`;
export const BEFORE_FADERS = ' (Some parts were read before their faders: a part pulled down on its fader reads louder than it plays.)';

export const busText = {
  truePeak: (bus, tp) => `${bus}: true peak ${tp} dBTP, over 0: it will clip after conversion and encoding. Pull the master fader down (or the limiter ceiling to -1 dBTP, -2 when the mix runs louder than -14 LUFS); nothing else needs headroom.`,
  squashed: (bus, crest) => `${bus}: crest ${crest} dB: the punch is squashed out of it. Ease the limiter or split the gain over two stages (clip, then limit) before chasing loudness; a club or streaming player turns it down anyway.`,
};

export const collisionIssue = (c) => `Collision ${c.from}-${c.to} (${c.position}): ${c.advice}`;

export function depthIssue(names, heroes) {
  const supporting = heroes.length ? 'supporting ' : '';
  const hero = heroes.length ? ` and ${heroes.join(', ')} is the hero` : '';
  return `${names.length} ${supporting}parts read as front (${names.join(', ')}): a mix has one or two things up front${hero}. Push the supporting ones back (see depth.move).`;
}

export const NOTE_DYNAMICS = 'This Plexarium sends no per-band dynamics (0.16.0 does): collisions get general advice instead of duck or EQ.';
export const ALL_SILENT = 'Everything reads silent: start playback over the section to check, then call again.';
