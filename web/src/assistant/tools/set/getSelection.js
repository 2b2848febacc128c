// get_selection: what the producer has selected in Live, for "here".
import { defineTool } from '../framework/assistantTool.js';

export const makeGetSelection = ({ cmd }) => defineTool({
  name: 'get_selection',
  description: "Reads Live's selection: the view, the selected track, the highlighted session slot, the loop brace (start, length in beats), "
    + "the play position and the clip open in the clip view. Call it when the producer says \"here\" or \"this\".",
  input_schema: { type: 'object', properties: {} },
  showsTrackIndices: true,
  run: () => cmd('get_selection', {}),
});
