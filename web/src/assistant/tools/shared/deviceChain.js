// Placing a device in a chain: in front of the chain's tail (Utility and our
// own meters stay last), moved there when Live loaded it elsewhere.
const TAIL_NAMES = ['plexarium', 'tessiva'];

const inTail = (device) => device?.class_name === 'StereoGain'
  || TAIL_NAMES.some((word) => String(device?.name ?? '').toLowerCase().includes(word));

// The index in front of the tail: the chain's length when it has none.
export function chainTail(devices) {
  let index = devices.length;
  while (index > 0 && inTail(devices[index - 1])) index -= 1;
  return index;
}

const isTrackTarget = (target) => typeof target.return_index !== 'number' && target.track_index >= 0;

// newScript: the script's replies carry track_epoch, so it moves devices on returns and Main too.
export async function moveDeviceTo(cmd, target, index, before, newScript) {
  if (before < 0 || index < 0 || index <= before) return index;
  if (isTrackTarget(target)) {
    await cmd('move_device', { track_index: target.track_index, device_index: index, to_track_index: target.track_index, to_index: before });
  } else if (newScript) {
    await cmd('move_device', { ...target, device_index: index, to_index: before });
  } else {
    return index;
  }
  return before;
}

// The load's reply, with device_index where the device ended up.
export async function loadDeviceBefore(cmd, target, name, before) {
  const params = { ...target, name };
  if (before >= 0) params.before_device_index = before;
  const reply = await cmd('load_device', params);
  const index = typeof reply?.device_index === 'number' ? reply.device_index : -1;
  return { ...reply, device_index: await moveDeviceTo(cmd, target, index, before, typeof reply?.track_epoch === 'number') };
}
