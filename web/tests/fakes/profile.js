// A small Assistant profile for the turn engines' tests: three tools (one
// that writes, one that fails, one that waits for the test), write tracking
// that hands back what the writing tool noted, and a trace kept in a list.
export function testProfile() {
  const trace = [];
  const around = [];
  let writes = [];
  let release;
  const tools = [
    {
      name: 'get_set',
      description: 'Reads the set.',
      input_schema: { type: 'object', properties: {} },
      run: async () => ({ tempo: 124, tracks: ['Kick', 'Pads'] }),
    },
    {
      name: 'write_clip',
      description: 'Writes a clip.',
      input_schema: { type: 'object', properties: { track_index: { type: 'integer' } }, required: ['track_index'] },
      run: async (input) => {
        writes.push({ id: 'w1', track: input.track_index, ok: true });
        return { written: true, track_index: input.track_index };
      },
    },
    {
      name: 'fail',
      description: 'Always fails.',
      input_schema: { type: 'object', properties: {} },
      run: async () => { throw new Error('Slot 1 on Kick has a clip; say replace to overwrite it.'); },
    },
    {
      name: 'wait',
      description: 'Waits for the test.',
      input_schema: { type: 'object', properties: {} },
      run: () => new Promise((resolve) => { release = resolve; }),
    },
    {
      name: 'nothing',
      description: 'Returns nothing.',
      input_schema: { type: 'object', properties: {} },
      run: async () => undefined,
    },
    {
      name: 'long',
      description: 'Returns a long text.',
      input_schema: { type: 'object', properties: {} },
      run: async () => 'x'.repeat(20000),
    },
  ];
  return {
    profile: {
      name: 'the Tessiva Assistant',
      system: (name, context) => `You are ${name}.\n${context}`,
      tools: () => tools,
      around: {
        start: (name) => { around.push(`start ${name}`); writes = []; },
        finish: () => { around.push('finish'); const done = writes; writes = []; return done; },
      },
      trace: (line) => trace.push(line),
      subscriptionNote: 'You are running through Claude Code.',
    },
    tools,
    trace,
    around,
    releaseWait: (value) => release(value),
    declarations: tools.map(({ name, description, input_schema }) => ({ name, description, input_schema })),
  };
}

// What emit received, with run times made comparable.
export function collector() {
  const emitted = [];
  const emit = (message) => emitted.push(message);
  const steady = () => emitted.map((m) => (m.ms === undefined ? m : { ...m, ms: typeof m.ms === 'number' && m.ms >= 0 ? 'ms' : m.ms }));
  return { emit, emitted, steady };
}
