// The sentences the model reads from the reference comparisons, the part
// contributions, the space map and the section judgement. Numbers come in rounded.

export const differenceText = (band, delta, ref) => `${band}: ${delta} dB against ${ref}`;

export const moveWhy = {
  more: (delta, region, ref, track) => `The mix has ${delta} dB more ${region} than ${ref}; ${track} carries most of it.`,
  less: (delta, region, ref, track) => `The mix has ${delta} dB less ${region} than ${ref}; a small lift on ${track}, which carries most of it (or cut what masks it).`,
};

export const referenceNotes = {
  loudness: (diff, louder, ref, mix, refLufs) => `Loudness: the mix runs ${diff} LU ${louder ? 'louder' : 'quieter'} short-term than ${ref} (${mix} vs ${refLufs} LUFS). Match at the limiter, not the faders, before judging tone.`,
  wider: (ref, mix, refCorrelation) => `Width: the mix is wider than ${ref} (correlation ${mix} vs ${refCorrelation}): narrow the widest parts or mono more of the low mids.`,
  narrower: (ref, mix, refCorrelation) => `Width: the mix is narrower than ${ref} (correlation ${mix} vs ${refCorrelation}): widen pads and effects returns, keep kick, bass and lead centred.`,
  mastered: (refs, mix) => `The references are mastered (crest ${refs} dB against the mix's ${mix} dB): put a limiter on the mix while comparing (bypass it after), or the low end and transients read stronger than they will be.`,
};

export const averageName = (count) => `the ${count} references`;

export const corridorText = {
  outside: (from, to, by, above) => `${from}-${to} sits ${by} dB ${above ? 'above' : 'below'} every reference.`,
  closest: (name, distance) => `Closest to ${name} (${distance} dB from it).`,
  closestOfSeveral: (name, distance, furthest, furthestDistance) => `Closest to ${name} (${distance} dB from it; furthest from ${furthest}, ${furthestDistance} dB).`,
};

export const contributionText = {
  cancels: (part, size, band, others) => `${part} takes ${size} dB out of the ${band}${others.length ? ` (and ${others.join(', ')})` : ''}: it is out of phase with what it joins there. A parallel path that skips a filter or delay the dry path has, a flipped polarity or a layer fighting its twin; route it through the same stem, flip it or high-pass it.`,
  nothing: (part, threshold) => `${part} adds nothing the bus can measure here (under ${threshold} dB anywhere): masked, too quiet, or not playing in this section.`,
  carries: (part, bands, most, gain) => `${part} carries the ${bands.join(', ')} (most in the ${most}, +${gain} dB).`,
  lowMids: ' It is a big share of the low-mids: if the mix is muddy, start here.',
};

export const roomText = {
  room: (frequency, free, crowded) => `${frequency}: room ${free.join(' and ')}${crowded.length ? `; ${crowded.join(', ')} is crowded` : ''}`,
  none: (frequency, crowded) => `${frequency}: no free position; cut 2-3 dB here on this part or on the one that matters less${crowded.length ? ` (${crowded.join(', ')} crowded)` : ''}`,
};

export const sectionText = {
  static: (name, runs) => `${name}: nothing changes over bars ${runs.join(', ')} (no band, part or loudness moves 1.5 dB). The ear stops hearing it after 8-16 bars: bring a part in or out, move a filter or a send, add a fill every 4 or 8 bars.`,
  flatDrop: (name, rise, prev, lufs, prevLufs) => `${name} is only ${rise} LU louder than ${prev} before it (${lufs} against ${prevLufs} LUFS): the drop has nothing to land on. Pull ${prev} down or thin it (high-pass, fewer parts), or dip the bar before the drop.`,
  noDip: (name, prev) => `No dip before ${name}: the last bar of ${prev} is as loud as the rest of it. A beat of space (cut, a filter sweep down, a reverse) makes the drop hit harder.`,
  littleSub: (name, prev, gain) => `${name} brings little more sub than ${prev} (${gain} dB): hold the sub back in the build so the drop has weight to add.`,
  noShape: (span, loudest, quietest) => `The sections sit within ${span} LU of each other (loudest ${loudest}, quietest ${quietest}): the song has no loudness shape. Let the breaks and builds fall 4-8 LU under the drops.`,
  shape: (quietest, quietLufs, loudest, loudLufs, span) => `Loudness shape: ${quietest} ${quietLufs} LUFS up to ${loudest} ${loudLufs} LUFS (${span} LU).`,
};
