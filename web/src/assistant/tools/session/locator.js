// locator: jump to, add or delete arrangement locators. Live places a
// locator at the play position, so adds and deletes move the playhead and
// run one after another on a page-wide queue.
import { defineTool } from '../framework/assistantTool.js';
import { numberOr, textOr } from '../shared/inputs.js';
import { number, oneOf, text } from '../shared/schemaParts.js';

const SETTLE_MS = 300;

let tail = Promise.resolve();

// Runs job after every job queued before it, whether those failed or not.
function queued(job) {
  const run = tail.then(job, job);
  tail = run.catch(() => {});
  return run;
}

async function moveThenEdit(cmd, clock, action, input) {
  const time = numberOr(input.time, 0);
  const session = await cmd('get_session_info', {});
  if (session?.is_playing === true) await cmd('stop_playback', {});
  await cmd('set_song_time', { beats: time });
  await clock.sleep(SETTLE_MS);
  return action === 'delete'
    ? cmd('delete_locator', { time })
    : cmd('create_locator', { time, name: textOr(input.name) });
}

export const makeLocator = ({ cmd, clock }) => defineTool({
  name: 'locator',
  description: 'Arrangement locators: add one at time (beats; bar N starts at beat 4 × (N − 1) in 4/4) with a name, delete the one at time, or jump to one by name or time. add at a time that already has a locator renames it. Adding or deleting stops playback.',
  input_schema: {
    type: 'object',
    properties: { action: oneOf(['add', 'delete', 'jump']), time: number('beats'), name: text() },
    required: ['action'],
  },
  run: async (input) => {
    const action = textOr(input.action, 'add').trim().toLowerCase();
    if (action === 'jump') {
      const params = {};
      if (typeof input.name === 'string') params.name = input.name;
      if (typeof input.time === 'number') params.time = input.time;
      return cmd('jump_to_locator', params);
    }
    return queued(() => moveThenEdit(cmd, clock, action === 'delete' ? 'delete' : 'add', input));
  },
});
