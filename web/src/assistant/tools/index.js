// The page's one set of Assistant tools: the profile's tools and around, and
// the cards' undo and rewrite.
import { liveCommand } from '../../liveOps/command.js';
import { createToolbox } from './framework/toolbox.js';
import { toolMakers } from './registry.js';

const page = createToolbox({ send: liveCommand, makers: toolMakers });

export const { assistantTools, startWrites, finishWrites, rewriteCard, undoCard, seedWriteIds } = page;
